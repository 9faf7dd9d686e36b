#include "signal_connection.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <utility>

namespace quarlon {
namespace {

void countActivation(GSimpleAction*, GVariant*, gpointer count) { ++*static_cast<int*>(count); }

/** Counts GObject's warnings and criticals, e.g. a disconnect of an unknown handler id. */
class SignalConnectionTest : public testing::Test {
 protected:
  void SetUp() override {
    logHandler_ = g_log_set_handler(
        "GLib-GObject", static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
        [](const gchar*, GLogLevelFlags, const gchar*, gpointer warnings) { ++*static_cast<int*>(warnings); },
        &warnings_);
  }
  void TearDown() override {
    g_log_remove_handler("GLib-GObject", logHandler_);
    EXPECT_EQ(warnings_, 0);
  }

  int activations_ = 0;
  int warnings_ = 0;
  guint logHandler_ = 0;
};

TEST_F(SignalConnectionTest, TheHandlerRunsOnlyWhileTheConnectionLives) {
  g_autoptr(GSimpleAction) action = g_simple_action_new("print", nullptr);
  {
    const SignalConnection connection(action, "activate", G_CALLBACK(countActivation), &activations_);
    g_action_activate(G_ACTION(action), nullptr);
  }
  g_action_activate(G_ACTION(action), nullptr);
  EXPECT_EQ(activations_, 1);
}

TEST_F(SignalConnectionTest, AMovedConnectionDisconnectsOnceFromItsNewOwner) {
  g_autoptr(GSimpleAction) action = g_simple_action_new("print", nullptr);
  SignalConnection owner;
  {
    SignalConnection first(action, "activate", G_CALLBACK(countActivation), &activations_);
    owner = std::move(first);
  }
  g_action_activate(G_ACTION(action), nullptr);
  owner.disconnect();
  owner.disconnect();
  g_action_activate(G_ACTION(action), nullptr);
  EXPECT_EQ(activations_, 1);
}

TEST_F(SignalConnectionTest, KeepsItsObjectAliveAndIsQuietWhenTheObjectDroppedTheHandlerFirst) {
  GSimpleAction* action = g_simple_action_new("print", nullptr);
  SignalConnection connection(action, "activate", G_CALLBACK(countActivation), &activations_);
  g_object_unref(action);                  // the connection's reference remains
  g_object_run_dispose(G_OBJECT(action));  // as a destroyed widget: its handlers are gone
  g_action_activate(G_ACTION(action), nullptr);
  connection.disconnect();
  EXPECT_EQ(activations_, 0);
}

}  // namespace
}  // namespace quarlon
