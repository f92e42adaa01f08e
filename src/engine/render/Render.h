#pragma once
// The render module: sprites drawn through the main camera, sorted by layer
// and order together with other drawables (particles, world-space canvases).
//
//   Sprite          a picture from an .svg or .png file (Assets::Load<Sprite>)
//   SpriteRenderer  draws a sprite at its object's transform, tinted and flipped
//   Camera          the view: perspective zoom by distance, or orthographic
//   RenderSettings  sorting layers and the raster scale of SVG sprites
//   Drawable        the interface other modules implement to sort among sprites
//   WorldRenderer   the render system (order 0 of the render phase)

#include "engine/render/Camera.h"
#include "engine/render/CameraProjection.h"
#include "engine/render/Drawable.h"
#include "engine/render/Gizmos.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
