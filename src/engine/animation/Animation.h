#pragma once
// The animation module: data-driven animators.
//
//   AnimatorController  parameters, states, transitions (a configuration asset)
//   AnimationClip       curves and events (inside a controller or its own asset)
//   Animator            the component that plays a controller on its object
//   AnimatedProperties  the registry of properties clips may drive; modules
//                       add their components' properties here

#include "engine/animation/AnimatedProperties.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

// Makes the module's types known to the data loader and registers the
// animatable properties of transforms and sprite renderers.
void RegisterAnimationTypes();

} // namespace engine
