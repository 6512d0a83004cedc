#include "FlowFixture.h"

namespace kf::test {

// The flow tests' hero is authored in their scene JSON by this name.
KF_REGISTER_COMPONENT(FakeHero);

}  // namespace kf::test
