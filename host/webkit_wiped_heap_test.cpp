// A program of its own, set up as the window is: it links the code that moves WebKit to the wiped
// heap, and its main settles that before anything else, as the window's does.
#include "webkit_wiped_heap.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <malloc.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <string>

namespace {

bool gSettled = false;

std::size_t cHeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The page posts one long string; the web view holds its copy in this process while the handler runs.
constexpr std::size_t kMessageBytes = std::size_t{48} << 20;

struct Received {
  GMainLoop* loop;
  std::size_t heapInUse = 0;
  std::size_t length = 0;
};

void onMessage(WebKitUserContentManager* /*manager*/, WebKitJavascriptResult* result, gpointer data) {
  auto* received = static_cast<Received*>(data);
  received->heapInUse = cHeapInUse();
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  JSCValue* length = jsc_value_object_get_property(value, "length");
  received->length = static_cast<std::size_t>(jsc_value_to_double(length));
  g_object_unref(length);
  g_main_loop_quit(received->loop);
}

TEST(WebKitWipedHeap, IsSettledBeforeMain) {
  EXPECT_TRUE(gSettled);
  EXPECT_TRUE(zandrel::host::webKitAllocatesFromTheCHeap());
}

TEST(WebKitWipedHeap, PageProcessesKeepTheirOwnAllocator) { EXPECT_EQ(std::getenv("Malloc"), nullptr); }

// Every library of the program reads its environment through the program's getenv.
TEST(WebKitWipedHeap, TheEnvironmentReadsAsItIsOnceSettled) {
  ASSERT_EQ(setenv("ZANDREL_PROBE_LONGER", "long", 1), 0);
  ASSERT_EQ(setenv("ZANDREL_PROBE", "a=b", 1), 0);
  EXPECT_STREQ(std::getenv("ZANDREL_PROBE"), "a=b");
  EXPECT_STREQ(std::getenv("ZANDREL_PROBE_LONGER"), "long");
  EXPECT_EQ(std::getenv("ZANDREL_PROB"), nullptr);
  EXPECT_EQ(std::getenv(""), nullptr);
  unsetenv("ZANDREL_PROBE");
  EXPECT_EQ(std::getenv("ZANDREL_PROBE"), nullptr);
  EXPECT_STREQ(std::getenv("ZANDREL_PROBE_LONGER"), "long");
  unsetenv("ZANDREL_PROBE_LONGER");
}

TEST(WebKitWipedHeap, WebViewCopiesOfPageMessagesLandInTheCHeap) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  Received received{g_main_loop_new(nullptr, FALSE)};
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  g_signal_connect(manager, "script-message-received::probe", G_CALLBACK(onMessage), &received);
  webkit_user_content_manager_register_script_message_handler(manager, "probe");
  GtkWidget* window = gtk_offscreen_window_new();
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(manager);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);

  const std::size_t before = cHeapInUse();
  const std::string page =
      "<script>webkit.messageHandlers.probe.postMessage('x'.repeat(" + std::to_string(kMessageBytes) + "))</script>";
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page.c_str(), "about:blank");
  g_main_loop_run(received.loop);

  EXPECT_EQ(received.length, kMessageBytes);
  EXPECT_GE(received.heapInUse, before + kMessageBytes);
  gtk_widget_destroy(window);
  g_object_unref(manager);
  g_main_loop_unref(received.loop);
}

}  // namespace

int main(int argc, char** argv) {
  gSettled = zandrel::host::settleWebKitOnTheWipedHeap();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
