#pragma once
// Internal to the render module and the modules that draw: everything drawn
// into the window goes through here instead of straight to SDL.
//
// On the software renderer the window keeps its pixels from one frame to the
// next, so most of a frame need not be painted again. The draws of a frame
// are collected while the systems run; at its end each is given a hash of
// everything that decides its pixels, and every 32-pixel tile of the window a
// hash of the draws that touch it, in order. Tiles whose hash is the one they
// had last frame show the same pixels already; the rest are painted again
// from the first draw up, clipped to them. Clipping leaves the pixels of a
// plain copy, a fill and the clear as they were, but not those of a scaled
// or turned copy, triangles or lines (SDL rounds them afresh inside the
// clip): a tile that changes under one of those repaints all of its tiles,
// and it is drawn in one piece.
//
// The whole window is painted again after a resize or any other window
// event, a new display, a reset, when the last frame was not collected
// whole, and when most of it changed anyway. An accelerated renderer shows
// a new back buffer every frame, so there everything goes straight to SDL,
// as it does while a texture is the target.
//
// A texture drawn in a frame must outlive the frame's end, or be forgotten
// first (Forget), and a texture whose pixels change must say so (Changed).

#include <SDL.h>

#include <cstdint>

namespace engine::render {

namespace Paint {

// Registers the systems that start and end a frame's collection (idempotent;
// the world renderer calls it when it registers).
void EnsureRegistered();

// The window's clear in the renderer's draw colour; clears ignore the clip.
void Clear(SDL_Renderer* renderer);
// Fills in the renderer's draw colour and blend mode.
void Fill(SDL_Renderer* renderer, const SDL_Rect* rects, int count);
void Fill(SDL_Renderer* renderer, const SDL_FRect& rect);
// Copies with the texture's colour, alpha and blend modes as they are now.
// `from` null: the whole texture.
void Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect& to);
void Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* from, const SDL_FRect& to);
// Turned clockwise by `angle` degrees about `center` (null: the middle of `to`).
void CopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* from, const SDL_FRect& to,
            double angle, const SDL_FPoint* center, SDL_RendererFlip flip);
// Triangles. With `indicesPerPiece` > 0 the indices fall into pieces of that
// many that do not depend on one another (the quads of particles): each
// piece is then painted again only where it changed.
void Geometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
              const int* indices, int indexCount, int indicesPerPiece = 0);
// A line in the renderer's draw colour and blend mode.
void Line(SDL_Renderer* renderer, float x1, float y1, float x2, float y2);
// The clip for the draws that follow; null: none.
void SetClip(SDL_Renderer* renderer, const SDL_Rect* clip);

// Paints what the frame holds back now and lets the rest of the frame go
// straight to SDL, for code that draws with SDL's own calls.
void DrawStraight();

// The texture is about to be destroyed, or its pixels were just changed.
void Forget(SDL_Texture* texture);
void Changed(SDL_Texture* texture);

// On by default; off, every frame is drawn straight to SDL (tests and
// benchmarks compare the two).
void SetDirtyRectanglesEnabled(bool enabled);

struct Stats {
    bool collected = false; // the frame was collected (not drawn straight to SDL)
    bool whole = false;     // ... and painted whole
    int draws = 0;
    int rectangles = 0;     // painted pieces of the window
    double dirtyShare = 0.0; // share of the window's pixels painted
};
Stats LastStats();

} // namespace Paint

} // namespace engine::render
