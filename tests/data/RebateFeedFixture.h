#pragma once
// The gateway fixture with the builder rebate, Kestrin, report, feed and address rows of
// RebateFeedFixtureRows.h added.
#include "GatewayFixture.h"
#include "RebateFeedFixtureRows.h"

namespace datatest {

class RebateFeedTest : public GatewayTest {
protected:
    void SetUp() override {
        GatewayTest::SetUp();
        for (const auto& sql : rebateFeedFixtureRows()) run(sql);
    }
};

}  // namespace datatest
