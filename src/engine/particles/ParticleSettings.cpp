/*
 * Lists the burst and shape settings for reflection by tying text names to members, and gives the
 * shape's enum its text values before the field that uses them.
 */
#include "ParticleSettings.h"

#include "engine/Reflect.h"

namespace engine {

void ParticleBurst::Describe(FieldListBuilder<ParticleBurst>& record) {
    record.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

void ParticleShape::Describe(FieldListBuilder<ParticleShape>& record) {
    DescribeEnum<Type>({{Type::Circle, "circle"}, {Type::Cone, "cone"}});
    record.Field("type", &ParticleShape::type)
        .Field("radius", &ParticleShape::radius)
        .Field("angle", &ParticleShape::angle);
}

} // namespace engine
