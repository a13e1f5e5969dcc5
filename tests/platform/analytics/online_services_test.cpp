/*
 * Checks that online start-up runs on a worker but reports only on the thread that runs the
 * GameThreadQueue. InitializeAsync moves the state to Initializing, and the worker posts the
 * outcome. Only RunPending then changes the state and calls the callback, so tests wait for the
 * post first and run the queue second. The queue itself is tested for order, for posts from
 * several threads and for tasks that post again.
 */
#include "platform/analytics/online_services.h"

#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "test_support.h"

namespace hl {
namespace {

using testing_support::WaitForPost;

// What the callback was given and the thread it ran on, so the test can tell the worker from the
// game thread.
struct Outcome {
    bool ok = false;
    std::string error;
    std::thread::id thread;
};

struct EnvironmentCase {
    const char* environment;
    bool ok;
};

// GoogleTest finds this by its name and namespace and uses it to print the parameter. Otherwise it
// would show the struct as raw bytes.
void PrintTo(const EnvironmentCase& c, std::ostream* out) { *out << '"' << c.environment << '"'; }

class OnlineServicesTest : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(OnlineServicesTest, OutcomeArrivesOnlyThroughRunPending) {
    GameThreadQueue queue;
    OnlineServices online(queue);
    std::optional<Outcome> outcome;
    online.InitializeAsync({GetParam().environment}, [&](bool ok, std::string error) {
        outcome = Outcome{ok, std::move(error), std::this_thread::get_id()};
    });
    EXPECT_EQ(online.GetState(), OnlineServices::State::Initializing);

    ASSERT_TRUE(WaitForPost(queue));
    // The worker is done by now, yet neither the callback nor the state may have moved: game code
    // must not see a change in the middle of a frame.
    EXPECT_FALSE(outcome.has_value()) << "completion ran before the game thread asked for it";
    EXPECT_EQ(online.GetState(), OnlineServices::State::Initializing);

    EXPECT_EQ(queue.RunPending(), 1u);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->thread, std::this_thread::get_id());
    EXPECT_EQ(outcome->ok, GetParam().ok);
    // The error text is filled in exactly when start-up failed.
    EXPECT_EQ(outcome->error.empty(), GetParam().ok) << outcome->error;
    EXPECT_EQ(online.GetState(),
              GetParam().ok ? OnlineServices::State::Initialized : OnlineServices::State::Failed);
    EXPECT_EQ(online.IsInitialized(), GetParam().ok);
}

// Lower-case letters, digits, '-' and '_' are accepted. An empty name, a capital, a space or a
// slash makes start-up fail.
INSTANTIATE_TEST_SUITE_P(Environments, OnlineServicesTest,
                         testing::Values(EnvironmentCase{"production", true}, EnvironmentCase{"dev-2", true},
                                         EnvironmentCase{"staging_eu", true}, EnvironmentCase{"", false},
                                         EnvironmentCase{"Production", false},
                                         EnvironmentCase{"prod env", false}, EnvironmentCase{"prod/1", false}));

TEST(OnlineServicesLifetimeTest, OutcomeStillDeliveredAfterTheServicesAreGone) {
    GameThreadQueue queue;
    std::optional<bool> result;
    {
        // The destructor waits for the worker, so the outcome is already in the queue after the
        // block and WaitForPost is not needed. The queued task then runs without this object, so
        // it must not depend on it.
        OnlineServices online(queue);
        online.InitializeAsync({}, [&](bool ok, std::string) { result = ok; });
    }  // waits for the worker
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(queue.RunPending(), 1u);
    EXPECT_EQ(result, std::optional<bool>(true));  // default environment "production"
}

TEST(OnlineServicesLifetimeTest, StaysInitialisedAfterALaterFailure) {
    GameThreadQueue queue;
    OnlineServices online(queue);
    // A null callback is allowed, and the outcome is still posted because the state change travels
    // with it.
    online.InitializeAsync({"production"}, nullptr);
    ASSERT_TRUE(WaitForPost(queue));
    queue.RunPending();
    std::optional<bool> second;
    // A failed second attempt is reported to its own callback but does not take back the earlier
    // success.
    online.InitializeAsync({"BAD NAME"}, [&](bool ok, std::string) { second = ok; });
    ASSERT_TRUE(WaitForPost(queue));
    queue.RunPending();
    EXPECT_EQ(second, std::optional<bool>(false));
    EXPECT_TRUE(online.IsInitialized());
}

TEST(GameThreadQueueTest, RunsPostsFromAnyThreadInOrderPerThread) {
    GameThreadQueue queue;
    // The lists need no lock: the two threads only post, and the push_back calls run later on this
    // thread. Each has its own list because posts from the two threads may mix in any order.
    std::vector<int> fromA, fromB;
    std::thread a([&] { for (int i = 0; i < 100; ++i) queue.Post([&fromA, i] { fromA.push_back(i); }); });
    std::thread b([&] { for (int i = 0; i < 100; ++i) queue.Post([&fromB, i] { fromB.push_back(i); }); });
    a.join();
    b.join();
    EXPECT_EQ(queue.RunPending(), 200u);
    ASSERT_EQ(fromA.size(), 100u);
    ASSERT_EQ(fromB.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(fromA[i], i);
        EXPECT_EQ(fromB[i], i);
    }
    EXPECT_EQ(queue.RunPending(), 0u);
}

TEST(GameThreadQueueTest, TaskPostedWhileRunningWaitsForTheNextFrame) {
    GameThreadQueue queue;
    int runs = 0;
    // The task refers to itself by reference, so again must still exist whenever the queue runs
    // it.
    std::function<void()> again = [&] {
        ++runs;
        queue.Post(again);
    };
    queue.Post(again);
    EXPECT_EQ(queue.RunPending(), 1u);
    EXPECT_EQ(runs, 1);
    // RunPending runs only what was waiting when it began. Otherwise a task that posts itself
    // again would keep the first call from ever returning.
    EXPECT_EQ(queue.PendingCount(), 1u);
    queue.RunPending();
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace hl
