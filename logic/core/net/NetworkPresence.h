#pragma once
// The process-wide no-network flag: clear at launch, set and cleared by the reachability
// observer of the app delegate, read by the network pre-check before every call.
namespace core {

class NetworkPresence {
 public:
  static bool noNetwork();
  static void setNoNetwork(bool noNetwork);
};

}  // namespace core
