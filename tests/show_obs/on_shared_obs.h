#pragma once
// The test program's OBS, connected once for all its suites: an independent client to check what
// OBS holds and a connected command handle. Each test ends with no shot input left in OBS and no
// report waiting.
#include "support/connected_handle.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"

#include <gtest/gtest.h>

class OnSharedObs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (inspect) return;
        auto& instance = test_support::ObsInstance::shared();
        inspect = new test_support::ObsTestClient(instance.port(), instance.password());
        obs = new test_support::ConnectedHandle(test_support::connect_handle(instance, *inspect));
    }

    void TearDown() override {
        test_support::remove_shot_inputs(*inspect);
        obs->events->drain();
    }

    static inline test_support::ObsTestClient* inspect = nullptr;
    static inline test_support::ConnectedHandle* obs = nullptr;
};
