/*
 * Collects a frame's draws into the window and repaints just the 32-pixel tiles whose content
 * changed since the last frame. BeginFrame starts collecting if the software renderer is in use;
 * each draw call then becomes a Command, and Add mixes its hash into the tiles it may touch.
 * EndFrame compares the tile hashes with the last frame's, and PaintCollected replays the commands
 * in order, over the whole window or inside the dirty rectangles. Outside collecting, draws go
 * straight to SDL. A texture that changes or goes away must be reported through Changed or Forget,
 * because waiting commands still point to it.
 */
#include "engine/render/internal/Paint.h"

#include "engine/render/internal/DisplayId.h"
#include "engine/render/internal/DrawTarget.h"

#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/Host.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace engine::render::Paint {

namespace {

constexpr int kTile = 32;
// When more of the window than this changed, one pass without clips is
// cheaper than painting it piece by piece.
constexpr double kMostDirty = 0.6;
// Rounding in SDL's scaled copies, triangles and lines stays within this
// many pixels of their exact bounds.
constexpr float kMargin = 2.0f;

enum class Kind : std::uint8_t { Clear, Fill, Copy, CopyEx, Geometry, Line };

// One recorded draw with all the SDL state it needs, so it can be replayed later, several times
// and under different clips.
struct Command {
    Kind kind = Kind::Clear;
    // Clipping would change its pixels: it is painted whole or not at all.
    bool whole = false;
    // The clip in force when the draw was made; later SetClip calls do not affect it.
    bool clipped = false;
    bool hasSource = false;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Color color{}; // the texture's modulation, or the draw colour
    SDL_Texture* texture = nullptr;
    SDL_Rect clip{};
    SDL_Rect source{};
    SDL_FRect to{}; // a line's ends as x, y and w, h
    SDL_FPoint center{};
    double angle = 0.0;
    // Ranges in State::vertices and State::indices. Offsets are kept rather than pointers because
    // those vectors may move as they grow.
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;
    int indexCount = 0;
    // The tiles it may change, first and one past the last.
    int column0 = 0, row0 = 0, column1 = 0, row1 = 0;
    // Stands for everything that shapes the draw's pixels. An input left out of it could change
    // without its tiles being repainted.
    std::uint64_t hash = 0;
};

// A texture's modulation and blend mode as they were before painting, so that they can be put
// back.
struct TextureState {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
};

struct State {
    bool registered = false;
    bool enabled = true;
    // This frame's draws into the window are being collected.
    bool collecting = false;
    // The tiles of the last frame describe what the window shows.
    bool lastValid = false;
    // The surface the tile grids were sized for. When one of these values differs in BeginFrame,
    // the grids are rebuilt and the last frame no longer counts.
    SDL_Renderer* renderer = nullptr;
    std::uint32_t display = 0;
    int width = 0;
    int height = 0;
    int columns = 0;
    int rows = 0;
    // The clip the callers asked for. While collecting it is held here and not passed to SDL.
    bool clipped = false;
    SDL_Rect clip{};
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // One running hash for each tile, row by row. `tiles` and `lastTiles` must have the same
    // length, as MarkDirty compares them entry by entry.
    std::vector<std::uint64_t> tiles;
    std::vector<std::uint64_t> lastTiles;
    std::vector<std::uint8_t> dirty;
    std::vector<SDL_Rect> rects;
    // Indices into `rects` of the rectangles that reach down to the row above, and of those that
    // reach the current row.
    std::vector<int> openRects;
    std::vector<int> nextOpenRects;
    std::vector<TextureState> textureStates; // beside `commands`, while painting
    // Starts at 1 because 0 would be stored as a null pointer, which TextureId reads as not
    // numbered yet.
    std::uintptr_t nextTextureId = 1;
    Stats stats;
};

State& GetState() {
    static State state;
    return state;
}

// The result depends on the order of the calls, so swapping two overlapping draws changes their
// tiles. For a given h, two different values of v cannot give the same result, since every step
// can be undone.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    v *= 0xff51afd7ed558ccdull;
    v ^= v >> 33;
    h ^= v;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 29;
    return h;
}

// Compares bit patterns, not values: 0.0 and -0.0 count as different, which costs no more than a
// needless repaint.
std::uint64_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }
// The casts to 32 bits keep a negative number from spreading its sign over the other half:
// Pack(-1, 5) is 0xFFFFFFFF00000005.
std::uint64_t Pack(int a, int b) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32 | static_cast<std::uint32_t>(b);
}
std::uint64_t Pack(const SDL_Color& c) {
    return static_cast<std::uint64_t>(c.r) << 24 | static_cast<std::uint64_t>(c.g) << 16 |
           static_cast<std::uint64_t>(c.b) << 8 | c.a;
}

// A number for the texture's pixels: a new texture at a freed one's address,
// or one whose pixels changed, gets a new one.
std::uintptr_t TextureId(State& state, SDL_Texture* texture) {
    // The number is kept in the texture's SDL user data, which is null in a new texture. That slot
    // is therefore taken for textures drawn here; another value in it would be read as the number.
    void* id = SDL_GetTextureUserData(texture);
    if (id == nullptr) {
        id = reinterpret_cast<void*>(state.nextTextureId++);
        SDL_SetTextureUserData(texture, id);
    }
    return reinterpret_cast<std::uintptr_t>(id);
}

// Draws into a render target texture are not collected, as the tiles describe the window alone.
bool Collecting(SDL_Renderer* renderer) {
    const State& state = GetState();
    return state.collecting && renderer == state.renderer && SDL_GetRenderTarget(renderer) == nullptr;
}

// Makes the next EndFrame paint the whole window. Draws already collected are kept.
void Invalidate() {
    GetState().lastValid = false;
}

// Sets the tiles the box covers, within the clip and the window; false when
// that leaves nothing.
bool Place(const State& state, Command& command, float x0, float y0, float x1, float y1) {
    // Nothing is drawn from a box that is not a number; huge ones are cut to the window below.
    if (!(x0 <= x1) || !(y0 <= y1)) {
        return false;
    }
    // Converting a float outside the range of int is undefined, so the edges are limited first.
    // 1e8 fits in an int and lies far beyond a window's edge.
    constexpr float kFar = 1e8f;
    int left = static_cast<int>(std::floor(std::clamp(x0, -kFar, kFar)));
    int top = static_cast<int>(std::floor(std::clamp(y0, -kFar, kFar)));
    int right = static_cast<int>(std::ceil(std::clamp(x1, -kFar, kFar)));
    int bottom = static_cast<int>(std::ceil(std::clamp(y1, -kFar, kFar)));
    // Cutting to the clip keeps tiles the draw cannot reach out of its range, so a change in it
    // does not repaint them.
    if (command.clipped) {
        left = std::max(left, command.clip.x);
        top = std::max(top, command.clip.y);
        right = std::min(right, command.clip.x + command.clip.w);
        bottom = std::min(bottom, command.clip.y + command.clip.h);
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, state.width);
    bottom = std::min(bottom, state.height);
    if (left >= right || top >= bottom) {
        return false;
    }
    // Left and top are at least 0 here, so the division rounds down, while the far edges round up.
    // A box from x = 40 to 70 gives column0 = 1 and column1 = 101 / 32 = 3, that is tiles 1 and 2.
    command.column0 = left / kTile;
    command.row0 = top / kTile;
    command.column1 = (right + kTile - 1) / kTile;
    command.row1 = (bottom + kTile - 1) / kTile;
    return true;
}

// Finishes the command's hash with what every command has and adds it to its tiles.
void Add(State& state, Command& command) {
    std::uint64_t h = Mix(static_cast<std::uint64_t>(command.kind) + 1, Pack(command.color));
    // The fields do not overlap: bit 0 is the clip flag, the flip's two bits follow, and the blend
    // mode starts at bit 8.
    h = Mix(h, static_cast<std::uint64_t>(command.blend) << 8 | static_cast<std::uint64_t>(command.flip) << 1 |
                   (command.clipped ? 1u : 0u));
    if (command.clipped) {
        h = Mix(h, Pack(command.clip.x, command.clip.y));
        h = Mix(h, Pack(command.clip.w, command.clip.h));
    }
    if (command.texture != nullptr) {
        h = Mix(h, TextureId(state, command.texture));
    }
    // The hash arrives holding what is special to the kind of draw, such as its position; a clear
    // leaves it 0 and differs by colour alone.
    command.hash = Mix(command.hash, h);
    // Place must have set the tile range before this. A tile touched by A and then B holds
    // Mix(Mix(start, A), B), so adding, dropping or reordering a draw shows up in it.
    for (int row = command.row0; row < command.row1; ++row) {
        std::uint64_t* tile = &state.tiles[static_cast<std::size_t>(row * state.columns)];
        for (int column = command.column0; column < command.column1; ++column) {
            tile[column] = Mix(tile[column], command.hash);
        }
    }
    state.commands.push_back(command);
}

// Reads the draw colour and blend mode from SDL at the time of the call, because the caller may
// set others before the frame is painted.
Command StartCommand(const State& state, Kind kind, SDL_Renderer* renderer) {
    Command command;
    command.kind = kind;
    command.clipped = state.clipped;
    command.clip = state.clip;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    command.color = {r, g, b, a};
    SDL_GetRenderDrawBlendMode(renderer, &command.blend);
    return command;
}

// Replaces the draw colour and blend mode from StartCommand with the texture's own, as textured
// draws use these. The same texture can thus be drawn with several tints in one frame.
void TakeTexture(Command& command, SDL_Texture* texture) {
    command.texture = texture;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    command.color = {r, g, b, a};
    SDL_GetTextureBlendMode(texture, &command.blend);
}

void SetSdlClip(SDL_Renderer* renderer, const SDL_Rect* clip) {
    SDL_RenderSetClipRect(renderer, clip);
}

// Sends one command to SDL, clipped to `clip` (null: none); a clear is
// painted as a fill of `area` when given.
void Issue(const State& state, const Command& command, const SDL_Rect* clip, const SDL_Rect* area) {
    SDL_Renderer* renderer = state.renderer;
    SetSdlClip(renderer, clip);
    const SDL_Color& c = command.color;
    // SDL_RenderGeometry takes its colours from the vertices and ignores the texture's modulation,
    // so just the blend mode below matters for it.
    if (command.texture != nullptr && command.kind != Kind::Geometry) {
        SDL_SetTextureColorMod(command.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(command.texture, c.a);
    }
    if (command.texture != nullptr) {
        SDL_SetTextureBlendMode(command.texture, command.blend);
    }
    switch (command.kind) {
    case Kind::Clear:
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        // SDL_RenderClear ignores the clip and would wipe tiles that are not being repainted, so a
        // partial repaint fills the area instead. Blending is off so that the colour replaces what
        // is there, alpha included.
        if (area != nullptr) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer, area);
        } else {
            SDL_RenderClear(renderer);
        }
        break;
    case Kind::Fill:
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_SetRenderDrawBlendMode(renderer, command.blend);
        SDL_RenderFillRectF(renderer, &command.to);
        break;
    case Kind::Copy:
        SDL_RenderCopyF(renderer, command.texture, command.hasSource ? &command.source : nullptr, &command.to);
        break;
    case Kind::CopyEx:
        SDL_RenderCopyExF(renderer, command.texture, command.hasSource ? &command.source : nullptr, &command.to,
                          command.angle, &command.center, command.flip);
        break;
    case Kind::Geometry:
        // Without a texture SDL blends triangles by the renderer's draw blend mode.
        if (command.texture == nullptr) {
            SDL_SetRenderDrawBlendMode(renderer, command.blend);
        }
        // The indices were copied unchanged and count from the call's own first vertex, hence the
        // pointer to firstVertex.
        SDL_RenderGeometry(renderer, command.texture, &state.vertices[static_cast<std::size_t>(command.firstVertex)],
                           command.vertexCount, &state.indices[static_cast<std::size_t>(command.firstIndex)],
                           command.indexCount);
        break;
    case Kind::Line:
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_SetRenderDrawBlendMode(renderer, command.blend);
        SDL_RenderDrawLineF(renderer, command.to.x, command.to.y, command.to.w, command.to.h);
        break;
    }
}

// The last column and row may reach past the window and are cut to it. At a width of 1000 there
// are 32 columns, and the last one starts at 992 and is 8 pixels wide.
SDL_Rect TilesToPixels(const State& state, int column0, int row0, int column1, int row1) {
    const int x = column0 * kTile;
    const int y = row0 * kTile;
    return {x, y, std::min(column1 * kTile, state.width) - x, std::min(row1 * kTile, state.height) - y};
}

bool AnyDirty(const State& state, const Command& command) {
    for (int row = command.row0; row < command.row1; ++row) {
        const std::uint8_t* dirty = &state.dirty[static_cast<std::size_t>(row * state.columns)];
        for (int column = command.column0; column < command.column1; ++column) {
            if (dirty[column] != 0) {
                return true;
            }
        }
    }
    return false;
}

// Tiles that changed, grown over every tile of a draw that must be painted
// whole; the number of them.
int MarkDirty(State& state) {
    const std::size_t count = state.tiles.size();
    state.dirty.resize(count);
    int dirty = 0;
    for (std::size_t i = 0; i < count; ++i) {
        state.dirty[i] = state.tiles[i] != state.lastTiles[i] ? 1 : 0;
        dirty += state.dirty[i];
    }
    // Growing one draw's tiles can reach another draw that must also be painted whole, even an
    // earlier one, so the passes repeat until nothing is added. If A covers tiles 0-1, B covers
    // 1-2 and tile 2 changed, the first pass adds tile 1 through B and the second adds tile 0
    // through A. It ends because tiles only ever turn dirty here.
    for (bool grown = dirty > 0; grown;) {
        grown = false;
        for (const Command& command : state.commands) {
            if (!command.whole || !AnyDirty(state, command)) {
                continue;
            }
            for (int row = command.row0; row < command.row1; ++row) {
                std::uint8_t* tile = &state.dirty[static_cast<std::size_t>(row * state.columns)];
                for (int column = command.column0; column < command.column1; ++column) {
                    if (tile[column] == 0) {
                        tile[column] = 1;
                        dirty++;
                        grown = true;
                    }
                }
            }
        }
    }
    return dirty;
}

// The dirty tiles as rectangles: runs along each row, joined with the run
// of the same columns in the row above.
void BuildRects(State& state) {
    // The rectangles never overlap, and they must not: a draw is issued once for each rectangle it
    // meets, so a shared pixel would be blended twice. If columns 2-4 are dirty in rows 0 and 1
    // and columns 2-3 in row 2, the result is one rectangle of 3 by 2 tiles and one of 2 by 1.
    state.rects.clear();
    state.openRects.clear();
    for (int row = 0; row < state.rows; ++row) {
        state.nextOpenRects.clear();
        const std::uint8_t* dirty = &state.dirty[static_cast<std::size_t>(row * state.columns)];
        for (int column = 0; column < state.columns;) {
            if (dirty[column] == 0) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < state.columns && dirty[column] != 0) {
                ++column;
            }
            int joined = -1;
            for (const int open : state.openRects) {
                const SDL_Rect& r = state.rects[static_cast<std::size_t>(open)];
                // Only a run with the same start and width extends a rectangle; anything else
                // starts a new one.
                if (r.x == start && r.w == column - start) {
                    joined = open;
                    break;
                }
            }
            if (joined >= 0) {
                state.rects[static_cast<std::size_t>(joined)].h++;
            } else {
                joined = static_cast<int>(state.rects.size());
                state.rects.push_back({start, row, column - start, 1});
            }
            state.nextOpenRects.push_back(joined);
        }
        // A rectangle that found no matching run in this row drops out here and cannot grow again
        // below a gap.
        std::swap(state.openRects, state.nextOpenRects);
    }
    // Up to this point the rectangles count tiles; PaintCollected needs pixels.
    for (SDL_Rect& r : state.rects) {
        r = TilesToPixels(state, r.x, r.y, r.x + r.w, r.y + r.h);
    }
}

// Paints the collected draws: all of them over the whole window, or only
// inside the dirty rectangles.
void PaintCollected(State& state, bool whole) {
    SDL_Renderer* renderer = state.renderer;
    // Replaying changes SDL's draw colour, blend mode and clip and the textures' modes. They are
    // saved here and put back at the end, so callers see the state they left.
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &drawBlend);
    // Textures keep the modes they had when the frame's drawing ended.
    state.textureStates.resize(state.commands.size());
    // All modes are saved before the first command is issued. A texture used by several commands
    // is therefore saved with the same values each time.
    for (std::size_t i = 0; i < state.commands.size(); ++i) {
        if (SDL_Texture* texture = state.commands[i].texture) {
            TextureState& saved = state.textureStates[i];
            SDL_GetTextureColorMod(texture, &saved.r, &saved.g, &saved.b);
            SDL_GetTextureAlphaMod(texture, &saved.a);
            SDL_GetTextureBlendMode(texture, &saved.blend);
        }
    }

    for (const Command& command : state.commands) {
        if (whole) {
            Issue(state, command, command.clipped ? &command.clip : nullptr, nullptr);
            continue;
        }
        // None of its tiles changed, so the window already shows what this draw contributes.
        if (!AnyDirty(state, command)) {
            continue;
        }
        if (command.whole) {
            // All its tiles are dirty: a clip around them cuts nothing it draws.
            SDL_Rect clip = TilesToPixels(state, command.column0, command.row0, command.column1, command.row1);
            // The tile box is wider than the draw's own clip, so that clip still has to be
            // applied.
            if (command.clipped && SDL_IntersectRect(&clip, &command.clip, &clip) == SDL_FALSE) {
                continue;
            }
            Issue(state, command, &clip, nullptr);
            continue;
        }
        // Limiting the rectangles to the tiles of the draw avoids issuing it where it has nothing
        // to paint.
        const SDL_Rect box = TilesToPixels(state, command.column0, command.row0, command.column1, command.row1);
        for (const SDL_Rect& rect : state.rects) {
            SDL_Rect clip;
            if (SDL_IntersectRect(&rect, &box, &clip) == SDL_FALSE) {
                continue;
            }
            // Passes the clip as the area too, which turns the clear into a fill of this part
            // alone.
            if (command.kind == Kind::Clear) {
                Issue(state, command, &clip, &clip);
                continue;
            }
            if (command.clipped && SDL_IntersectRect(&clip, &command.clip, &clip) == SDL_FALSE) {
                continue;
            }
            Issue(state, command, &clip, nullptr);
        }
    }

    for (std::size_t i = state.commands.size(); i-- > 0;) {
        if (SDL_Texture* texture = state.commands[i].texture) {
            const TextureState& saved = state.textureStates[i];
            SDL_SetTextureColorMod(texture, saved.r, saved.g, saved.b);
            SDL_SetTextureAlphaMod(texture, saved.a);
            SDL_SetTextureBlendMode(texture, saved.blend);
        }
    }
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    SDL_SetRenderDrawBlendMode(renderer, drawBlend);
    // SetClip only recorded the clip while collecting, so SDL learns here which one is in force
    // for draws that follow.
    SetSdlClip(renderer, state.clipped ? &state.clip : nullptr);
}

// The vectors keep their capacity, so frames of a similar size need no new memory.
void ClearCollected(State& state) {
    state.commands.clear();
    state.vertices.clear();
    state.indices.clear();
}

// Paints what was collected so far whole and draws the rest of the frame
// straight to SDL: for a texture that goes or changes under a draw waiting
// to be painted.
void Flush(State& state) {
    if (!state.collecting) {
        return;
    }
    // Painting has to come before the lists are cleared, and while the textures of the waiting
    // draws are still as they were recorded.
    PaintCollected(state, true);
    state.collecting = false;
    // Draws that now go straight to SDL are in no tile hash, so the hashes cannot serve the next
    // frame, which is painted whole. EndFrame returns early because collecting is off.
    state.lastValid = false;
    state.stats.collected = false;
    state.stats.whole = true;
    ClearCollected(state);
}

bool Uses(const State& state, const SDL_Texture* texture) {
    return std::any_of(state.commands.begin(), state.commands.end(),
                       [&](const Command& command) { return command.texture == texture; });
}

void BeginFrame() {
    State& state = GetState();
    state.collecting = false;
    ClearCollected(state);
    state.stats = {};
    SDL_Renderer* renderer = Display::Renderer();
    // With another renderer, or when switched off, collecting stays off and draws pass straight
    // through. The window then changes unrecorded, so the last tiles are dropped as well.
    if (!state.enabled || renderer == nullptr || Display::RendererName() != "software") {
        state.lastValid = false;
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const std::uint32_t display = CurrentDisplayId();
    if (width <= 0 || height <= 0) {
        state.lastValid = false;
        return;
    }
    if (renderer != state.renderer || display != state.display || width != state.width || height != state.height) {
        state.renderer = renderer;
        state.display = display;
        state.width = width;
        state.height = height;
        // Rounded up so that a partial tile at the edge counts: 800 by 600 pixels give 25 columns
        // and 19 rows.
        state.columns = (width + kTile - 1) / kTile;
        state.rows = (height + kTile - 1) / kTile;
        state.lastTiles.assign(static_cast<std::size_t>(state.columns * state.rows), 0);
        state.lastValid = false;
    }
    // Each frame starts from the same value, so a tile with the same draws in the same order, or
    // with none, ends up equal to the last frame's.
    state.tiles.assign(static_cast<std::size_t>(state.columns * state.rows), 0x5bd1e995u);
    // Takes over the clip SDL has at this moment, since it may have been set before collecting
    // began.
    state.clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    SDL_RenderGetClipRect(renderer, &state.clip);
    state.collecting = true;
    state.stats.collected = true;
}

void EndFrame() {
    State& state = GetState();
    if (!state.collecting) {
        return;
    }
    state.collecting = false;
    bool whole = !state.lastValid;
    int dirty = 0;
    if (!whole) {
        dirty = MarkDirty(state);
        // Of 475 tiles, 300 dirty ones exceed the limit of 285 and the window is painted whole;
        // 200 are painted piece by piece.
        whole = static_cast<double>(dirty) > kMostDirty * static_cast<double>(state.tiles.size());
    }
    if (whole) {
        PaintCollected(state, true);
        state.stats.rectangles = 1;
        state.stats.dirtyShare = 1.0;
    } else {
        // If no tile is dirty there are no rectangles, every command is skipped and the window
        // keeps its pixels.
        BuildRects(state);
        PaintCollected(state, false);
        std::int64_t pixels = 0;
        for (const SDL_Rect& rect : state.rects) {
            pixels += static_cast<std::int64_t>(rect.w) * rect.h;
        }
        state.stats.rectangles = static_cast<int>(state.rects.size());
        // Counted in pixels rather than tiles, so cut tiles at the window's edge weigh only what
        // is visible.
        state.stats.dirtyShare =
            static_cast<double>(pixels) / (static_cast<double>(state.width) * static_cast<double>(state.height));
    }
    state.stats.whole = whole;
    state.stats.draws = static_cast<int>(state.commands.size());
    // This frame's hashes become the ones to compare with. The older array is reused and refilled
    // by the next BeginFrame.
    std::swap(state.tiles, state.lastTiles);
    state.lastValid = true;
    ClearCollected(state);
}

class BeginSystem final : public System {
public:
    void Run(SystemPhase) override { BeginFrame(); }
};
class EndSystem final : public System {
public:
    void Run(SystemPhase) override { EndFrame(); }
};
// The engine is given their addresses, so they live as long as the program.
BeginSystem g_begin;
EndSystem g_end;
// Before the display's clear; after every drawing system and before the
// prepared pictures age (their textures are drawn here).
constexpr int kBeginOrder = -1000003;
constexpr int kEndOrder = 999990;

// Routes the display's clear through Clear, so it is recorded with the frame and does not wipe the
// window at once.
void PaintClear(SDL_Renderer* renderer) { Clear(renderer); }

} // namespace

// May be called repeatedly; only the first call adds the systems, the listeners and the clear
// painter.
void EnsureRegistered() {
    State& state = GetState();
    if (state.registered) {
        return;
    }
    state.registered = true;
    Engine::AddSystem(SystemPhase::Render, kBeginOrder, &g_begin);
    Engine::AddSystem(SystemPhase::Render, kEndOrder, &g_end);
    Engine::AddResetListener(&Invalidate);
    Display::SetClearPainter(&PaintClear);
    // The window system may have lost or moved the window's pixels.
    PlatformEvents::Subscribe([](const SDL_Event& event) {
        if (event.type == SDL_WINDOWEVENT) {
            Invalidate();
        }
    });
}

void Clear(SDL_Renderer* renderer) {
    if (!Collecting(renderer)) {
        SDL_RenderClear(renderer);
        return;
    }
    State& state = GetState();
    Command command = StartCommand(state, Kind::Clear, renderer);
    command.clipped = false; // a clear ignores the clip
    command.clip = {};
    command.blend = SDL_BLENDMODE_NONE;
    // The result needs no check: BeginFrame collects only for a window with a positive size, and
    // the clip was taken off above.
    Place(state, command, 0.0f, 0.0f, static_cast<float>(state.width), static_cast<float>(state.height));
    Add(state, command);
}

void Fill(SDL_Renderer* renderer, const SDL_Rect* rects, int count) {
    if (!Collecting(renderer)) {
        SDL_RenderFillRects(renderer, rects, count);
        return;
    }
    // Each rectangle becomes its own command, so a change in one does not dirty the tiles of the
    // others.
    for (int i = 0; i < count; ++i) {
        Fill(renderer, SDL_FRect{static_cast<float>(rects[i].x), static_cast<float>(rects[i].y),
                                 static_cast<float>(rects[i].w), static_cast<float>(rects[i].h)});
    }
}

void Fill(SDL_Renderer* renderer, const SDL_FRect& rect) {
    if (!Collecting(renderer)) {
        SDL_RenderFillRectF(renderer, &rect);
        return;
    }
    State& state = GetState();
    Command command = StartCommand(state, Kind::Fill, renderer);
    command.to = rect;
    // Whole pixels fill exactly; SDL rounds fractional edges its own way.
    command.whole = rect.x != std::floor(rect.x) || rect.y != std::floor(rect.y) || rect.w != std::floor(rect.w) ||
                    rect.h != std::floor(rect.h);
    const float margin = command.whole ? kMargin : 0.0f;
    if (!Place(state, command, rect.x - margin, rect.y - margin, rect.x + rect.w + margin, rect.y + rect.h + margin)) {
        return;
    }
    command.hash = Mix(Mix(Bits(rect.x) << 32 | Bits(rect.y), Bits(rect.w) << 32 | Bits(rect.h)), 1);
    Add(state, command);
}

void Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect& to) {
    if (!Collecting(renderer)) {
        SDL_RenderCopy(renderer, texture, from, &to);
        return;
    }
    Copy(renderer, texture, from,
         SDL_FRect{static_cast<float>(to.x), static_cast<float>(to.y), static_cast<float>(to.w),
                   static_cast<float>(to.h)});
}

void Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* from, const SDL_FRect& to) {
    if (!Collecting(renderer)) {
        SDL_RenderCopyF(renderer, texture, from, &to);
        return;
    }
    if (texture == nullptr) {
        return;
    }
    State& state = GetState();
    Command command = StartCommand(state, Kind::Copy, renderer);
    TakeTexture(command, texture);
    int width = 0;
    int height = 0;
    // The size stands in for a missing source, so that the test for scaling below has something to
    // compare. A null source and one naming the full texture therefore hash alike.
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    command.hasSource = from != nullptr;
    command.source = from != nullptr ? *from : SDL_Rect{0, 0, width, height};
    command.to = to;
    // A copy at its own size is the same pixels clipped or not.
    command.whole = to.w != static_cast<float>(command.source.w) || to.h != static_cast<float>(command.source.h);
    const float margin = command.whole ? kMargin : 1.0f;
    if (!Place(state, command, to.x - margin, to.y - margin, to.x + to.w + margin, to.y + to.h + margin)) {
        return;
    }
    std::uint64_t h = Mix(Pack(command.source.x, command.source.y), Pack(command.source.w, command.source.h));
    h = Mix(h, Bits(to.x) << 32 | Bits(to.y));
    command.hash = Mix(h, Bits(to.w) << 32 | Bits(to.h));
    Add(state, command);
}

void CopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* from, const SDL_FRect& to,
            double angle, const SDL_FPoint* center, SDL_RendererFlip flip) {
    if (!Collecting(renderer)) {
        SDL_RenderCopyExF(renderer, texture, from, &to, angle, center, flip);
        return;
    }
    if (texture == nullptr) {
        return;
    }
    State& state = GetState();
    Command command = StartCommand(state, Kind::CopyEx, renderer);
    TakeTexture(command, texture);
    // Turned or flipped copies are not split by a clip, whatever their size.
    command.whole = true;
    command.hasSource = from != nullptr;
    command.source = from != nullptr ? *from : SDL_Rect{};
    command.to = to;
    command.angle = angle;
    // SDL turns about the middle when no centre is given. It is written out here because Issue
    // always passes a centre and the hash needs one.
    command.center = center != nullptr ? *center : SDL_FPoint{to.w * 0.5f, to.h * 0.5f};
    command.flip = flip;
    // Any turn stays inside the circle about the centre through the farthest corner.
    const float reachX = std::max(command.center.x, to.w - command.center.x);
    const float reachY = std::max(command.center.y, to.h - command.center.y);
    // For a 40 by 30 target turned about its middle the reach is sqrt(20 * 20 + 15 * 15) + 2 = 27
    // pixels. The angle does not enter, so the box may cover more tiles than needed but never
    // fewer.
    const float reach = std::sqrt(reachX * reachX + reachY * reachY) + kMargin;
    const float x = to.x + command.center.x;
    const float y = to.y + command.center.y;
    if (!Place(state, command, x - reach, y - reach, x + reach, y + reach)) {
        return;
    }
    std::uint64_t h = Mix(Pack(command.source.x, command.source.y), Pack(command.source.w, command.source.h));
    h = Mix(h, Bits(to.x) << 32 | Bits(to.y));
    h = Mix(h, Bits(to.w) << 32 | Bits(to.h));
    h = Mix(h, Bits(angle));
    command.hash = Mix(h, Bits(command.center.x) << 32 | Bits(command.center.y));
    Add(state, command);
}

void Geometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
              const int* indices, int indexCount, int indicesPerPiece) {
    if (!Collecting(renderer)) {
        SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indices, indexCount);
        return;
    }
    if (vertexCount <= 0 || indexCount <= 0) {
        return;
    }
    // Has to come before the loop below, which reads vertices through these indices.
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) {
            return; // SDL refuses such a call whole
        }
    }
    State& state = GetState();
    const int firstVertex = static_cast<int>(state.vertices.size());
    const int firstIndex = static_cast<int>(state.indices.size());
    // Copied because the caller may reuse its arrays before the frame is painted, as DrawGeometry
    // does with its scratch buffer.
    state.vertices.insert(state.vertices.end(), vertices, vertices + vertexCount);
    state.indices.insert(state.indices.end(), indices, indices + indexCount);
    // Splitting a batch lets one moving piece dirty its own tiles instead of the whole batch's. 12
    // indices at 6 a piece give two commands; at 5 they do not divide evenly, so all 12 stay
    // together. A piece should hold whole triangles, a multiple of 3.
    const int piece = indicesPerPiece > 0 && indexCount % indicesPerPiece == 0 ? indicesPerPiece : indexCount;
    Command base = StartCommand(state, Kind::Geometry, renderer);
    if (texture != nullptr) {
        TakeTexture(base, texture);
        base.color = {255, 255, 255, 255}; // the vertices carry the colours
    }
    base.whole = true;
    // The pieces share the call's vertices and differ only in their range of indices.
    base.firstVertex = firstVertex;
    base.vertexCount = vertexCount;
    for (int start = 0; start < indexCount; start += piece) {
        Command command = base;
        command.firstIndex = firstIndex + start;
        command.indexCount = piece;
        // The box starts inside out, so the first vertex sets all four sides.
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        std::uint64_t h = static_cast<std::uint64_t>(piece);
        for (int i = start; i < start + piece; ++i) {
            // Hashes the vertices the indices lead to, not the indices, so the same triangles
            // stored in another order in the array do not count as a change.
            const SDL_Vertex& v = vertices[indices[i]];
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
            h = Mix(h, Bits(v.position.x) << 32 | Bits(v.position.y));
            h = Mix(h, Bits(v.tex_coord.x) << 32 | Bits(v.tex_coord.y));
            h = Mix(h, Pack(v.color));
        }
        // A piece outside the window or the clip is dropped; its vertices stay in the shared array
        // unused until the frame is cleared.
        if (!Place(state, command, x0 - kMargin, y0 - kMargin, x1 + kMargin, y1 + kMargin)) {
            continue;
        }
        command.hash = h;
        Add(state, command);
    }
}

void Line(SDL_Renderer* renderer, float x1, float y1, float x2, float y2) {
    if (!Collecting(renderer)) {
        SDL_RenderDrawLineF(renderer, x1, y1, x2, y2);
        return;
    }
    State& state = GetState();
    Command command = StartCommand(state, Kind::Line, renderer);
    // Cutting a line could move its pixels, so it is never split between dirty rectangles.
    command.whole = true;
    command.to = {x1, y1, x2, y2};
    // The ends may come in either order, so the box is built from the smaller and larger
    // coordinates.
    if (!Place(state, command, std::min(x1, x2) - kMargin, std::min(y1, y2) - kMargin, std::max(x1, x2) + kMargin,
               std::max(y1, y2) + kMargin)) {
        return;
    }
    command.hash = Mix(Bits(x1) << 32 | Bits(y1), Bits(x2) << 32 | Bits(y2));
    Add(state, command);
}

void SetClip(SDL_Renderer* renderer, const SDL_Rect* clip) {
    if (!Collecting(renderer)) {
        SDL_RenderSetClipRect(renderer, clip);
        // Keeps the recorded clip in step with SDL's when the call concerns the window. A clip set
        // on a render target is not the window's and is not recorded.
        if (renderer == GetState().renderer && SDL_GetRenderTarget(renderer) == nullptr) {
            GetState().clipped = clip != nullptr;
            GetState().clip = clip != nullptr ? *clip : SDL_Rect{};
        }
        return;
    }
    State& state = GetState();
    // SDL is not told yet: Issue sets the clip for each command, and PaintCollected hands over the
    // last one.
    state.clipped = clip != nullptr;
    state.clip = clip != nullptr ? *clip : SDL_Rect{};
}

// To be called before the texture is destroyed, as the flush still draws it. If no waiting draw
// uses the texture, collecting goes on.
void Forget(SDL_Texture* texture) {
    State& state = GetState();
    if (state.collecting && texture != nullptr && Uses(state, texture)) {
        Flush(state);
    }
}

void Changed(SDL_Texture* texture) {
    State& state = GetState();
    if (texture == nullptr) {
        return;
    }
    // Waiting draws are painted with the present pixels, so this belongs before the new ones are
    // written.
    if (state.collecting && Uses(state, texture)) {
        Flush(state);
    }
    // The fresh number alters the hash of every later draw of this texture, so its tiles are
    // repainted even if it stays in the same place.
    SDL_SetTextureUserData(texture, reinterpret_cast<void*>(state.nextTextureId++));
}

// The next BeginFrame reads the setting. A frame being collected still ends as usual, but is
// painted whole.
void SetDirtyRectanglesEnabled(bool enabled) {
    State& state = GetState();
    state.enabled = enabled;
    state.lastValid = false;
}

// Needed before drawing around this module: waiting draws would otherwise be painted later and
// land on top.
void DrawStraight() {
    Flush(GetState());
}

// BeginFrame resets the figures, so they are complete only after EndFrame.
Stats LastStats() {
    return GetState().stats;
}

} // namespace engine::render::Paint

namespace engine {

// Whoever holds the raw renderer can draw without being recorded, so the waiting draws are painted
// first to keep the order. The price is that the rest of this frame goes straight to SDL and the
// next one is painted whole; drawing through Paint avoids both.
SDL_Renderer* DrawTarget::Renderer() const {
    render::Paint::DrawStraight();
    return _renderer;
}

} // namespace engine
