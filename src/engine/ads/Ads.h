#pragma once
// The ads module (namespace engine::ads): the ad network as the game sees it.
//
//   AdNetwork        the interface and Ads::Network(), the network in use
//   LocalAdNetwork   the built-in network that draws our own ads, with a test mode
//   DeviceIdentity   what an ad request may say about this machine

#include "engine/ads/AdNetwork.h"
#include "engine/ads/DeviceIdentity.h"
#include "engine/ads/LocalAdNetwork.h"
