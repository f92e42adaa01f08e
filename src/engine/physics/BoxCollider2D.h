#pragma once
// A rectangle of `size` centred on the offset, in the object's local space.

#include "engine/physics/Collider2D.h"
#include "engine/physics/OutlinePieces.h"

namespace engine {

class BoxCollider2D : public Collider2D {
    ENGINE_TYPE(BoxCollider2D, Collider2D)
public:
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    Vector2 _size{1.0f, 1.0f};
    mutable OutlinePieces _pieces; // how the outline was last split, if it had to be
};

} // namespace engine
