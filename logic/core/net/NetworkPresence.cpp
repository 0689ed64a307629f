/*
 * Holds the no-network flag in one atomic, so any thread may read or set it.
 */
#include "logic/core/net/NetworkPresence.h"

#include <atomic>

namespace core {

namespace {
std::atomic<bool> noNetworkFlag{false};
}

bool NetworkPresence::noNetwork() { return noNetworkFlag.load(); }

void NetworkPresence::setNoNetwork(bool noNetwork) { noNetworkFlag.store(noNetwork); }

}  // namespace core
