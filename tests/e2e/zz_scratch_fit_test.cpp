/*
 * Prints, for the dashboard's kanban, list and card views, which widgets make the window as wide
 * as it is. The scenario is registered under a name as the program loads; the test runs it in a
 * child process against a fresh demo server and prints the child's output. The test checks nothing
 * itself: its result is the text and the screenshots.
 */
#include <gtest/gtest.h>
#include "pdv/board/orders_filters.h"
#include "pdv/pages/board/dashboard_page.h"
#include "pdv/pages/board/orders_kanban_view.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/temp_home.h"
namespace pdv { namespace {
using namespace std::chrono_literals;
// Follows the visible child with the largest minimum width from level to level, one line of
// minimum, natural and allotted width for each, down to a widget with no such child or to 60
// levels.
std::string chain(GtkWidget* widget) {
  std::string text;
  for (int depth = 0; widget != nullptr && depth < 60; ++depth) {
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(widget, &minimum, &natural);
    text += std::string("\n  ") + G_OBJECT_TYPE_NAME(widget) + "#" + gtk_widget_get_name(widget);
    if (GTK_IS_LABEL(widget)) text += std::string(" '") + gtk_label_get_text(GTK_LABEL(widget)) + "'";
    text += " min " + std::to_string(minimum) + " nat " + std::to_string(natural) + " got " + std::to_string(gtk_widget_get_allocated_width(widget));
    GtkWidget* widest = nullptr; int wm = 0;
    if (GTK_IS_CONTAINER(widget)) {
      GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
      for (GList* it = children; it; it = it->next) {
        auto* c = GTK_WIDGET(it->data);
        if (!gtk_widget_get_visible(c)) continue;
        int cm = 0, cn = 0; gtk_widget_get_preferred_width(c, &cm, &cn);
        // The strict comparison keeps the first of equals: minimums of 120, 300 and 300 lead into
        // the second child. Children with a minimum of 0 end the chain.
        if (cm > wm) { widest = c; wm = cm; }
      }
      // Frees the list only; the children belong to the container.
      g_list_free(children);
    }
    widget = widest;
  }
  return text;
}
void scratch() {
  test::RunningApp app;
  test::signInToDashboard(app, "operador@demo.local");
  DashboardPage* page = nullptr;
  // The page is looked up on every turn, and the wait lasts until the board has columns to
  // measure.
  app.waitUntil([&] { page = app.shown<DashboardPage>(); return page && page->kanban() && !page->kanban()->shownColumns().empty(); });
  app.settleFor(1500ms);
  auto report = [&](const char* what) {
    app.settleFor(600ms);
    app.screenshot(std::string("scratch_") + what);
    std::printf("=== %s window %d x %d\n%s\n", what, app.window().get_allocated_width(), app.window().get_allocated_height(), chain(GTK_WIDGET(app.window().gobj())).c_str());
    // The _Exit at the end does not flush stdio, so text still buffered would be lost. The column
    // lines go out with the next report.
    std::fflush(stdout);
  };
  report("kanban");
  for (int c : page->kanban()->shownColumns()) {
    std::printf("--- column %d%s\n", c, chain(GTK_WIDGET(page->kanban()->column(c)->gobj())).c_str());
  }
  page->toolbar().viewModes().button(OrdersViewMode::list).clicked();
  app.settleFor(600ms);
  report("list");
  page->toolbar().viewModes().button(OrdersViewMode::cards).clicked();
  app.settleFor(600ms);
  report("cards");
  // Ends the child at once with status 0 and runs no destructors, the app's included.
  std::_Exit(0);
}
[[maybe_unused]] const bool kS = [] { test::registerScenario("ScratchFit", scratch); return true; }();
TEST(ScratchFit, Run) {
  test::TempHome home;
  test::ChildRun run = test::runDemoScenario("ScratchFit", "scratch-token", "demo-scratch-senha");
  std::printf("%s\n", run.output.c_str());
}
}}
