/*
 * Checks the naming of data directories, then the hand-over between two starts. The second test is
 * the window itself: it registers, launches the real program on the same directory and runs the
 * main loop until that process has ended. Forwarded arguments and exit status are collected in
 * `SecondStart` and compared after the loop.
 */
#include "single_instance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data_dir.h"
#include "testsupport/temp_dir.h"

namespace zandrel::host {
namespace {

TEST(ApplicationId, OneNamePerDataDirectory) {
  const test::TempDir home;
  const auto defaultDir = home.path() / "default";
  const auto other = home.path() / "other";
  EXPECT_EQ(applicationIdFor(defaultDir, defaultDir), APPLICATION_ID);
  // "x" was never created: the ".." is resolved in the text of the path, before the file system is
  // asked.
  EXPECT_EQ(applicationIdFor(home.path() / "x" / ".." / "default", defaultDir), APPLICATION_ID);
  const std::string otherId = applicationIdFor(other, defaultDir);
  EXPECT_NE(otherId, APPLICATION_ID);
  EXPECT_TRUE(otherId.starts_with(std::string(APPLICATION_ID) + "."));
  // Joining an empty part adds a trailing slash, which must not change the id.
  EXPECT_EQ(applicationIdFor(other / "", defaultDir), otherId);
  EXPECT_NE(applicationIdFor(home.path() / "third", defaultDir), otherId);
  for (const auto& id : {otherId, applicationIdFor("relative/dir", defaultDir)})
    EXPECT_TRUE(g_application_id_is_valid(id.c_str())) << id;
}

// The real program, started a second time on the same data directory, hands its command line to
// the running instance and ends with the instance's answer.
struct SecondStart {
  std::vector<std::string> forwarded;
  int exitStatus = -1;
  GApplication* app = nullptr;

  static void finished(GObject* process, GAsyncResult* result, gpointer self) {
    auto* start = static_cast<SecondStart*>(self);
    // The wait has to be finished before the exit status may be asked for.
    g_subprocess_wait_finish(G_SUBPROCESS(process), result, nullptr);
    start->exitStatus = g_subprocess_get_exit_status(G_SUBPROCESS(process));
    // Pairs with the hold taken before the loop and lets `run` return.
    g_application_release(start->app);
  }
};

TEST(SingleInstance, LaterStartIsHandedToTheRunningOne) {
  const test::TempDir dataDir;
  SingleInstance instance(applicationIdFor(dataDir.path(), defaultDataDir()), true);
  // Must come before the launch, or the second start could find the name free and become the
  // window.
  ASSERT_TRUE(instance.becomeWindow());
  SecondStart second;
  second.app = G_APPLICATION(instance.application());
  instance.onRequest([&second](std::span<const char* const> args) {
    second.forwarded.assign(args.begin(), args.end());
    // Differs from 0 and from the initial -1, so only a real answer can produce it.
    return 3;
  });

  GError* error = nullptr;
  GSubprocess* process = g_subprocess_new(G_SUBPROCESS_FLAGS_NONE, &error, ZANDREL_WINDOW_PATH, "--data-dir",
                                          dataDir.path().c_str(), "--lock", nullptr);
  ASSERT_NE(process, nullptr) << error->message;
  // No window is open here, so without the hold the loop would end before the second start had
  // been served.
  g_application_hold(second.app);  // released when the second start has ended
  g_subprocess_wait_async(process, nullptr, &SecondStart::finished, &second);
  char program[] = "single_instance_test";
  char* argv[] = {program, nullptr};
  // This start's own command line reaches the handler too, with no arguments; `assign` later
  // replaces that empty list with the forwarded one.
  instance.run(1, argv);
  g_object_unref(process);

  EXPECT_EQ(second.forwarded, (std::vector<std::string>{"--data-dir", dataDir.path().string(), "--lock"}));
  EXPECT_EQ(second.exitStatus, 3);
}

}  // namespace
}  // namespace zandrel::host
