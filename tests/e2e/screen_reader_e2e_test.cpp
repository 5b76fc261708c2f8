// A screen reader reads the program while the operator works, end to end
// with the program the README's run command starts (the launcher, as a
// process of its own) against the stand-in server process, in a desktop
// session of its own: a window manager, a private D-Bus session with its
// own accessibility bus and registry, and a reader in a process of its own
// (screen-reader-walk, libatspi) that listens to the program's events all
// along and, after each step, reads the whole tree: every object's name,
// role, relations and states, and of every showing object its extents
// (asked of every one, whatever it advertises), text and actions. The
// operator finds what to press the way the reader tells it (its name and
// place on screen) and presses it with the display's real pointer; every
// key is a real key event.
//
// The steps: the sign-in and the store, a sale with a cart line's discount
// dialog opened and closed, its checkout paid in cash and "Criar e
// finalizar" with the register opened and the NFC-e questions answered,
// Clientes → "Novo Cliente" and its address form, an order opened from the
// board and left with Escape, Ajustes with a drop-down opened and closed. Nothing the program
// prints is a GLib, GTK or ATK warning or critical (nor a framework error in its own log), every
// showing object has a place on screen to tell, and the reader hears no name that the toolkit made
// up in English from an icon.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/support/desktop_session.h"
#include "tests/e2e/support/screen_reader.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/e2e/support/tovalin_process.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace screen_reader_e2e_test {
namespace {

using test::ScreenReader;

class Operator {
 public:
  Operator(test::DesktopSession& session, ScreenReader& reader)
      : session_(session), reader_(reader) {}

  // Waits for what the reader tells of the object and presses its centre.
  bool press(const std::string& role, const std::string& name) {
    const std::optional<ScreenReader::Place> place = reader_.await(role, name);
    if (!place) {
      return false;
    }
    session_.clickAt(place->centreX(), place->centreY());
    return true;
  }
  bool shows(const std::string& role, const std::string& name) {
    return reader_.await(role, name).has_value();
  }
  bool leaves(const std::string& role, const std::string& name) {
    return reader_.awaitGone(role, name);
  }
  void key(const std::string& key) { session_.pressKey(key); }
  void type(const std::string& text) { session_.typeText(text); }

  // The reader reads the whole tree; what it found amiss is kept.
  void read(const std::string& when) {
    const ScreenReader::Reading reading = reader_.read(when);
    EXPECT_GT(reading.objects, 10) << when;
    // A step changes some hundreds of objects; far more is a widget
    // signalling in a loop, which keeps the program busy answering.
    EXPECT_LT(reading.events, 50000) << "an event storm before reading " << when;
    for (const std::string& object : reading.placeless) {
      placeless_.push_back(when + ": " + object);
    }
    steps_.push_back(when);
  }

  const std::vector<std::string>& placeless() const { return placeless_; }
  const std::vector<std::string>& steps() const { return steps_; }

 private:
  test::DesktopSession& session_;
  ScreenReader& reader_;
  std::vector<std::string> placeless_;
  std::vector<std::string> steps_;
};

void signIn(Operator& op) {
  // The sign-in puts the caret in the e-mail field.
  ASSERT_TRUE(op.shows("text", "Email"));
  op.read("the sign-in");
  op.type(test::kDemoEmail);
  op.key("Tab");
  op.type(test::kDemoPassword);
  op.key("Return");
  ASSERT_TRUE(op.shows("push button", "Cantina Centro"));
  op.read("the store choice");
  ASSERT_TRUE(op.press("push button", "Cantina Centro"));
  ASSERT_TRUE(op.shows("push button", "Novo Pedido"));
  op.read("the board");
}

void sellWithTheDiscountDialog(Operator& op) {
  ASSERT_TRUE(op.press("push button", "Novo Pedido"));
  ASSERT_TRUE(op.press("label", "Misto Quente"));
  // The cart line's controls name the line's product.
  ASSERT_TRUE(op.shows("push button", "Desconto no item: Misto Quente"));
  op.read("the cart");
  ASSERT_TRUE(op.press("push button", "Desconto no item: Misto Quente"));
  ASSERT_TRUE(op.shows("push button", "Aplicar"));
  op.read("the discount dialog");
  op.key("Escape");
  ASSERT_TRUE(op.leaves("push button", "Aplicar"));
  op.read("the discount dialog closed");

  ASSERT_TRUE(op.press("push button", "Continuar"));
  ASSERT_TRUE(op.press("toggle button", "Dinheiro"));
  ASSERT_TRUE(op.shows("label", "Pagamento completo"));
  op.read("the checkout paid");
  ASSERT_TRUE(op.press("push button", "Mais opções"));
  ASSERT_TRUE(op.shows("menu item", "Criar e finalizar"));
  op.read("the checkout's menu");
  ASSERT_TRUE(op.press("menu item", "Criar e finalizar"));
}

// A sale is finished only with the register open: the first finish asks
// for it.
void openTheRegisterAndAnswerTheNote(Operator& op) {
  ASSERT_TRUE(op.shows("label", "Valor de Abertura"));
  op.read("the register");
  op.type("10000");
  ASSERT_TRUE(op.press("push button", "Abrir Caixa"));
  ASSERT_TRUE(op.shows("label", "Deseja emitir a nota fiscal deste pedido?"));
  op.read("the NFC-e question");
  ASSERT_TRUE(op.press("push button", "Emitir"));
  ASSERT_TRUE(op.shows("label", "CPF ou CNPJ na nota?"));
  op.read("the NFC-e document");
  // The last "Cancelar" is the question's: the order's own is behind it.
  ASSERT_TRUE(op.press("push button", "Cancelar"));
  ASSERT_TRUE(op.leaves("label", "CPF ou CNPJ na nota?"));
  op.read("the NFC-e answered");
}

void openTheCustomerForms(Operator& op) {
  ASSERT_TRUE(op.press("radio button", "Clientes"));
  ASSERT_TRUE(op.press("push button", "Novo Cliente"));
  ASSERT_TRUE(op.shows("label", "Endereços"));
  op.read("Novo Cliente");
  // The form's own "Adicionar" (an address), over the page's.
  ASSERT_TRUE(op.press("push button", "Adicionar"));
  ASSERT_TRUE(op.shows("label", "Novo Endereço"));
  op.read("Novo Endereço");
  // Escape leaves the address form first, then the customer form.
  op.key("Escape");
  ASSERT_TRUE(op.leaves("label", "Novo Endereço"));
  op.read("Novo Endereço closed");
  op.key("Escape");
  ASSERT_TRUE(op.leaves("label", "Endereços"));
  op.read("Novo Cliente closed");
}

void openAnOrderFromTheBoard(Operator& op) {
  ASSERT_TRUE(op.press("radio button", "Painel"));
  ASSERT_TRUE(op.press("label", "Carlos Eduardo Lima"));
  ASSERT_TRUE(op.shows("label", "Pedido #7"));
  op.read("the board's order");
  op.key("Escape");
  ASSERT_TRUE(op.leaves("label", "Pedido #7"));
  op.read("the board's order left");
}

void openADropDownInTheSettings(Operator& op) {
  ASSERT_TRUE(op.press("radio button", "Ajustes"));
  ASSERT_TRUE(op.shows("label", "Aparência"));
  op.read("Ajustes");
  // The drop-down is named by its label, not by the value it shows.
  ASSERT_TRUE(op.press("combo box", "Som do alerta"));
  ASSERT_TRUE(op.shows("menu item", "Cristal"));
  op.read("a drop-down opened");
  op.key("Escape");
  ASSERT_TRUE(op.leaves("menu item", "Cristal"));
  op.read("the drop-down closed");
}

TEST(ScreenReaderEndToEnd, ReadsTheRealProgramAtEveryStepWithoutAFrameworkComplaint) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  test::DesktopSession session(home.path());
  test::StandinProcess server = test::startDemoServer();
  test::TovalinProcess program(session, server);
  ScreenReader reader(program.pid(), session.variables());
  Operator op(session, reader);

  for (auto* part : {signIn, sellWithTheDiscountDialog, openTheRegisterAndAnswerTheNote,
                     openTheCustomerForms, openAnOrderFromTheBoard, openADropDownInTheSettings}) {
    part(op);
    if (::testing::Test::HasFatalFailure()) {
      break;
    }
  }

  EXPECT_TRUE(program.closeAndAwaitExit(session)) << "the program did not end when closed";
  EXPECT_EQ(program.frameworkComplaints(), std::vector<std::string>{})
      << "read: " << ::testing::PrintToString(op.steps());
  EXPECT_EQ(op.placeless(), std::vector<std::string>{});
  EXPECT_EQ(reader.englishNames(), std::vector<std::string>{});
  if (::testing::Test::HasFailure()) {
    std::cout << "the program printed:\n" << program.output() << std::endl;
  }
}

}  // namespace
}  // namespace screen_reader_e2e_test
}  // namespace pdv
