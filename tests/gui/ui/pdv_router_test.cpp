/*
 * Builds the router from a bare container, without any window, and checks where it starts.
 */
#include "pdv/app/pdv_router.h"

#include <gtest/gtest.h>

namespace pdv {
namespace pdv_router_test {
namespace {

TEST(PdvRouterTest, StartsOnSignIn) {
  ProviderContainer container;
  auto router = buildPdvRouter(container);
  EXPECT_EQ(router->location(), "/login");
}

}  // namespace
}  // namespace pdv_router_test
}  // namespace pdv
