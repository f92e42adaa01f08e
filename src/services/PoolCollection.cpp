/*
 * Binds the pool dictionaries to the data loader and checks their entries once they are loaded.
 * OnLoaded goes through the default, object and effect pools in that order and throws at the first
 * fault, so a file with several faults reports one per start. PoolController builds on these
 * checks: it dereferences the templates, and the particle system of each effect copy, without
 * testing them.
 */
#include "PoolCollection.h"

#include "PooledObject.h"

#include "engine/DataError.h"
#include "engine/Reflect.h"

namespace game {

void PoolCollection::Describe(engine::TypeBuilder<PoolCollection>& type) {
    type.Field("PooledDefaultDictionary", &PoolCollection::PooledDefaultDictionary)
        .Field("PooledObjectDictionary", &PoolCollection::PooledObjectDictionary)
        .Field("PooledEffectDictionary", &PoolCollection::PooledEffectDictionary)
        .Field("targetEnumStringEditor", &PoolCollection::targetEnumStringEditor)
        .Field("targetEnumString", &PoolCollection::targetEnumString);
}
ENGINE_DEFINE_TYPE(PoolCollection)

namespace {

// "PooledObjectDictionary[Axe].ObjectTemplate"
template <class Key> std::string FieldOf(const char* dictionary, Key key, const char* member) {
    std::string text = dictionary;
    text += '[';
    text += engine::EnumName(key);
    text += "].";
    text += member;
    return text;
}

} // namespace

// A pool that cannot be filled would only fail later, at its first use in a
// game; refusing the collection names the faulty entry at start-up instead.
void PoolCollection::OnLoaded() {
    // Always throws, so the code after a failed test is not reached and may use the pointer just
    // tested.
    const auto fail = [this](const std::string& field, const std::string& problem) {
        throw engine::DataError(Path(), "", field, problem);
    };
    for (const auto& [key, pool] : PooledDefaultDictionary) {
        // Default pools need no PooledObject component, because their objects are handed out
        // without a Setup call.
        if (pool.ObjectTemplate.Get() == nullptr) {
            fail(FieldOf("PooledDefaultDictionary", key, "ObjectTemplate"),
                 "a default pool needs a template");
        }
        // With 0 or a negative Amount the controller's fill loop would make nothing; 1 is the
        // smallest that passes.
        if (pool.Amount < 1) {
            fail(FieldOf("PooledDefaultDictionary", key, "Amount"), "a pool starts with at least 1 object");
        }
    }
    for (const auto& [key, pool] : PooledObjectDictionary) {
        const engine::SceneObject* objectTemplate = pool.ObjectTemplate.Get();
        if (objectTemplate == nullptr) {
            fail(FieldOf("PooledObjectDictionary", key, "ObjectTemplate"), "an object pool needs a template");
        }
        // PoolController calls Setup on this component whenever it hands the object out; without
        // it that step would be skipped silently.
        if (objectTemplate->GetComponent<PooledObject>() == nullptr) {
            fail(FieldOf("PooledObjectDictionary", key, "ObjectTemplate"),
                 "the template '" + objectTemplate->Name() + "' has no PooledObject component");
        }
        if (pool.Amount < 1) {
            fail(FieldOf("PooledObjectDictionary", key, "Amount"), "a pool starts with at least 1 object");
        }
    }
    for (const auto& [key, pool] : PooledEffectDictionary) {
        const engine::SceneObject* effectTemplate = pool.EffectTemplate.Get();
        if (effectTemplate == nullptr) {
            fail(FieldOf("PooledEffectDictionary", key, "EffectTemplate"), "an effect pool needs a template");
        }
        // The component must sit where GetComponent finds it on the template, since the same call
        // is made on each copy.
        if (effectTemplate->GetComponent<engine::ParticleSystem>() == nullptr) {
            fail(FieldOf("PooledEffectDictionary", key, "EffectTemplate"),
                 "the template '" + effectTemplate->Name() + "' has no ParticleSystem component");
        }
        if (pool.Amount < 1) {
            fail(FieldOf("PooledEffectDictionary", key, "Amount"), "a pool starts with at least 1 object");
        }
    }
}

} // namespace game
