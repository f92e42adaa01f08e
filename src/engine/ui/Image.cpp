/*
 * Turns a sprite or a plain colour into quads and triangles for the UI renderer, and tells layout
 * how large the picture wants to be. Draw drops the cases with nothing to show, lets the image
 * type choose the geometry, and ends with a Submit that pairs what was added with a texture.
 * Rectangles have y running up while texture v runs down, so code that cuts the sprite by height
 * has to flip v. The native size feeds both the preferred size and the aspect fit, except that
 * sliced images ask layout only for their borders.
 */
#include "Image.h"

#include "engine/ui/internal/UiRenderer.h"
#include "engine/render/internal/SpritePixels.h"

#include "engine/MathUtil.h"
#include "engine/Reflect.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::ui {

namespace {
// Canvas units per world unit: a sprite of 100 pixels per unit shows at its pixel size.
constexpr float kCanvasUnitsPerWorldUnit = 100.0f;

// Maps a point of the area to texture coordinates: the bottom edge gives v = 1, the top edge v =
// 0. The area must have a width and height above zero, which Draw checks before any geometry is
// built.
Vector2 UvAt(const Rect& area, Vector2 p) {
    return {(p.x - area.x) / area.width, 1.0f - (p.y - area.y) / area.height};
}
} // namespace

void Image::Describe(TypeBuilder<Image>& type) {
    DescribeEnum<ImageType>(
        {{ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Filled, "Filled"}});
    DescribeEnum<FillMethod>({{FillMethod::Horizontal, "Horizontal"},
                              {FillMethod::Vertical, "Vertical"},
                              {FillMethod::Radial360, "Radial360"}});
    // The builder gets member pointers, not setters, so the clamp in SetFillAmount plays no part
    // here. AddFilled and AddRadial therefore bound the amount and the origin again when they read
    // them.
    type.Field("sprite", &Image::_sprite)
        .Field("imageType", &Image::_imageType)
        .Field("fillMethod", &Image::_fillMethod)
        .Field("fillOrigin", &Image::_fillOrigin)
        .Field("fillAmount", &Image::_fillAmount)
        .Field("fillClockwise", &Image::_fillClockwise)
        .Field("fillCenter", &Image::_fillCenter)
        .Field("preserveAspect", &Image::_preserveAspect);
}
ENGINE_DEFINE_TYPE(Image)

void Image::SetFillAmount(float amount) {
    // No layout change is marked, because the fill amount has no part in PreferredSize.
    _fillAmount = Mathf::Clamp01(amount);
}

Vector2 Image::NativeSize() const {
    const Sprite* sprite = _sprite.Get();
    return sprite != nullptr ? sprite->WorldSize() * kCanvasUnitsPerWorldUnit : Vector2{};
}

void Image::SetNativeSize() {
    // Without a sprite NativeSize is zero, so going on would collapse the rectangle; it is left as
    // it was instead.
    if (RectTransform* rect = GetRectTransform(); rect != nullptr && _sprite) {
        const Vector2 size = NativeSize();
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
    }
}

float Image::PreferredSize(RectTransform::Axis axis) const {
    const Sprite* sprite = _sprite.Get();
    if (sprite == nullptr) {
        return 0.0f;
    }
    const bool horizontal = axis == RectTransform::Axis::Horizontal;
    // A sliced image can shrink until only its borders remain, so it asks for just those. The
    // border rectangle holds left, bottom, right, top in x, y, width, height: 10 left and 6 right
    // at 50 pixels per unit ask for 16 * 100 / 50 = 32 canvas units.
    if (_imageType == ImageType::Sliced) {
        const Rect border = sprite->Border();
        const float pixels = horizontal ? border.x + border.width : border.y + border.height;
        return pixels * kCanvasUnitsPerWorldUnit / sprite->PixelsPerUnit();
    }
    const Vector2 size = NativeSize();
    return horizontal ? size.x : size.y;
}

// Shrinks one side of the area to the sprite's proportions and shares out the freed room by the
// pivot. The checks keep both divisions away from zero. The pivot is read without a null check, so
// callers must already know that the object has a rect transform, as Draw does.
Rect Image::FitToSprite(const Rect& area) const {
    const Vector2 native = NativeSize();
    if (!_preserveAspect || native.x <= 0.0f || native.y <= 0.0f || area.height <= 0.0f) {
        return area;
    }
    const Vector2 pivot = GetRectTransform()->Pivot();
    const float aspect = native.x / native.y;
    Rect fitted = area;
    // The area is wider than the sprite, so height decides. A 200 x 100 sprite in a 300 x 100 area
    // becomes 200 wide, and a pivot of 0.5 moves it right by 50.
    if (area.width / area.height > aspect) {
        fitted.width = area.height * aspect;
        fitted.x += (area.width - fitted.width) * pivot.x;
    } else {
        fitted.height = area.width / aspect;
        fitted.y += (area.height - fitted.height) * pivot.y;
    }
    return fitted;
}

void Image::Draw(UiRenderer& renderer) {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr) {
        return;
    }
    const Rect area = rect->GetRect();
    const Color color = DrawColor(renderer);
    // A fully faded or empty rectangle costs no geometry, and the divisions by width and height
    // further on rely on this exit.
    if (area.width <= 0.0f || area.height <= 0.0f || color.a <= 0.0f) {
        return;
    }
    const Sprite* sprite = _sprite.Get();
    if (sprite != nullptr && !SpritePixels::HasPicture(*sprite)) {
        return; // nothing to draw the picture with
    }
    switch (_imageType) {
    case ImageType::Sliced:
        // Sliced gets the whole area: preserveAspect does not apply to it.
        AddSliced(renderer, area, color);
        break;
    case ImageType::Filled:
        AddFilled(renderer, FitToSprite(area), color);
        break;
    default:
        renderer.AddQuad(FitToSprite(area), {0, 0, 1, 1}, color);
        break;
    }
    // Without a sprite the same geometry is submitted with no texture, which leaves the plain
    // colour.
    if (sprite == nullptr) {
        renderer.Submit(GetTransform(), nullptr);
        return;
    }
    // The lambda captures a bare pointer, so the sprite has to stay alive for as long as the
    // renderer may call it.
    renderer.Submit(GetTransform(), SpritePixels::SurfaceToPrepare(*sprite),
                    [sprite] { return SpritePixels::Texture(*sprite); }, true);
}

void Image::AddSliced(UiRenderer& renderer, const Rect& area, const Color& color) const {
    const Sprite* sprite = _sprite.Get();
    const Rect border = sprite != nullptr ? sprite->Border() : Rect{};
    // With no border there is nothing to slice, and with no pixel size the texture coordinates
    // below would divide by zero; one stretched quad covers both cases.
    if (sprite == nullptr || sprite->PixelWidth() <= 0 || sprite->PixelHeight() <= 0 ||
        (border.x <= 0 && border.y <= 0 && border.width <= 0 && border.height <= 0)) {
        renderer.AddQuad(area, {0, 0, 1, 1}, color);
        return;
    }
    const float toCanvas = kCanvasUnitsPerWorldUnit / sprite->PixelsPerUnit();
    // Border as left, bottom, right, top.
    float left = border.x * toCanvas;
    float bottom = border.y * toCanvas;
    float right = border.width * toCanvas;
    float top = border.height * toCanvas;
    // A rectangle smaller than its borders shrinks them alike.
    if (left + right > area.width && left + right > 0.0f) {
        // Borders of 30 and 10 in a width of 20 are scaled by 0.5 to 15 and 5, so they meet
        // without overlapping. The texture coordinates below still use the unscaled border, so the
        // whole corner picture is squeezed, not cropped.
        const float shrink = area.width / (left + right);
        left *= shrink;
        right *= shrink;
    }
    if (bottom + top > area.height && bottom + top > 0.0f) {
        const float shrink = area.height / (bottom + top);
        bottom *= shrink;
        top *= shrink;
    }
    const float w = static_cast<float>(sprite->PixelWidth());
    const float h = static_cast<float>(sprite->PixelHeight());
    // Four cut lines on each axis bound three columns and three rows. The xs and ys are in canvas
    // units, while us and vs are fractions of the sprite's pixel size.
    const std::array<float, 4> xs{area.XMin(), area.XMin() + left, area.XMax() - right, area.XMax()};
    const std::array<float, 4> ys{area.YMin(), area.YMin() + bottom, area.YMax() - top, area.YMax()};
    const std::array<float, 4> us{0.0f, border.x / w, 1.0f - border.width / w, 1.0f};
    // v runs from the top of the texture.
    const std::array<float, 4> vs{1.0f, 1.0f - border.y / h, border.height / h, 0.0f};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !_fillCenter) {
                continue;
            }
            const Rect local = Rect::MinMax(xs[column], ys[row], xs[column + 1], ys[row + 1]);
            // A missing border, or borders that use up the whole span, leave cells without area.
            if (local.width <= 0.0f || local.height <= 0.0f) {
                continue;
            }
            // The vs fall as the row rises, so the smaller v of a cell is at row + 1.
            const Rect uv = Rect::MinMax(us[column], vs[row + 1], us[column + 1], vs[row]);
            renderer.AddQuad(local, uv, color);
        }
    }
}

void Image::AddFilled(UiRenderer& renderer, const Rect& area, const Color& color) const {
    const float f = _fillAmount;
    // Nothing is added here, yet Draw still reaches its Submit.
    if (f <= 0.0f) {
        return;
    }
    if (f >= 1.0f) {
        renderer.AddQuad(area, {0, 0, 1, 1}, color);
        return;
    }
    switch (_fillMethod) {
    case FillMethod::Horizontal:
        if (_fillOrigin == 1) {
            // The quad and its texture part are cut at the same fraction, so the picture is
            // uncovered rather than squeezed. With f = 0.25 from the right, the last quarter of
            // the area shows u from 0.75 to 1.
            renderer.AddQuad({area.XMax() - area.width * f, area.y, area.width * f, area.height},
                             {1 - f, 0, f, 1}, color);
        } else {
            renderer.AddQuad({area.x, area.y, area.width * f, area.height}, {0, 0, f, 1}, color);
        }
        return;
    case FillMethod::Vertical:
        if (_fillOrigin == 1) {
            renderer.AddQuad({area.x, area.YMax() - area.height * f, area.width, area.height * f},
                             {0, 0, 1, f}, color);
        } else {
            // The bottom of the picture is at v = 1, so a quarter filled from below shows v from
            // 0.75 to 1.
            renderer.AddQuad({area.x, area.y, area.width, area.height * f}, {0, 1 - f, 1, f}, color);
        }
        return;
    default:
        AddRadial(renderer, area, color);
        return;
    }
}

// Builds a triangle fan around the centre, from the start direction to the end of the sweep.
// Corners passed on the way become fan points, as a straight line between two edge points would
// otherwise cut them off. AddFilled calls this only for amounts between 0 and 1, so the sweep is
// neither empty nor a full turn.
void Image::AddRadial(UiRenderer& renderer, const Rect& area, const Color& color) const {
    const Vector2 centre = area.Center();
    const float halfWidth = area.width * 0.5f;
    const float halfHeight = area.height * 0.5f;
    // Finds where a ray from the centre leaves the rectangle: the nearer of its hits on a vertical
    // and a horizontal side. A component near zero is skipped, since that ray runs alongside those
    // sides; sine and cosine are never both near zero, so t ends up finite.
    auto onEdge = [&](float degrees) {
        const float radians = degrees * Mathf::kDeg2Rad;
        const float dx = std::cos(radians);
        const float dy = std::sin(radians);
        float t = INFINITY;
        if (std::abs(dx) > 1e-6f) {
            t = std::min(t, halfWidth / std::abs(dx));
        }
        if (std::abs(dy) > 1e-6f) {
            t = std::min(t, halfHeight / std::abs(dy));
        }
        return Vector2{centre.x + dx * t, centre.y + dy * t};
    };
    // The sweep starts pointing at the origin's edge: bottom, right, top, left.
    static constexpr float kStartDegrees[4] = {270.0f, 0.0f, 90.0f, 180.0f};
    const float start = kStartDegrees[std::clamp(_fillOrigin, 0, 3)];
    // Angles grow counter-clockwise with y up, so a clockwise sweep counts down from the start
    // angle.
    const float direction = _fillClockwise ? -1.0f : 1.0f;
    const float sweep = _fillAmount * 360.0f;

    // Each entry pairs the degrees swept so far with a point; six hold the start, four corners and
    // the end.
    std::array<std::pair<float, Vector2>, 6> points{};
    std::size_t count = 0;
    points[count++] = {0.0f, onEdge(start)};
    const Vector2 corners[4] = {{area.XMax(), area.YMax()},
                                {area.XMin(), area.YMax()},
                                {area.XMin(), area.YMin()},
                                {area.XMax(), area.YMin()}};
    for (const Vector2& corner : corners) {
        const float angle = std::atan2(corner.y - centre.y, corner.x - centre.x) * Mathf::kRad2Deg;
        // Measures the corner in degrees from the start, along the sweep. Clockwise from the
        // bottom of a square, the lower left corner at -135 gives -(-135 - 270) = 405, which wraps
        // to 45, so a quarter fill of 90 degrees includes it.
        const float along = Mathf::Repeat(direction * (angle - start), 360.0f);
        // Both comparisons are strict because a corner exactly at the start or end is already
        // there as an edge point.
        if (along > 0.0f && along < sweep) {
            points[count++] = {along, corner};
        }
    }
    points[count++] = {sweep, onEdge(start + direction * sweep)};
    // At most six points: an insertion sort by the angle swept.
    for (std::size_t i = 1; i < count; ++i) {
        for (std::size_t j = i; j > 0 && points[j].first < points[j - 1].first; --j) {
            std::swap(points[j], points[j - 1]);
        }
    }

    // The hub and each rim vertex are added once and shared by index between neighbouring
    // triangles.
    const int hub = renderer.AddVertex(centre, UvAt(area, centre), color);
    int previous = renderer.AddVertex(points[0].second, UvAt(area, points[0].second), color);
    for (std::size_t i = 1; i < count; ++i) {
        const int next = renderer.AddVertex(points[i].second, UvAt(area, points[i].second), color);
        renderer.AddTriangle(hub, previous, next);
        previous = next;
    }
}

} // namespace engine::ui
