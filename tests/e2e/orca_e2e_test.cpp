// A blind operator sells with the desktop's screen reader, end to end: Orca
// itself (with a speech server of ours that plays nothing and writes down
// what it is given to say) and the program the README's run command starts,
// against the stand-in server process, in a desktop session of their own
// (a window manager, a private D-Bus session with its own accessibility bus,
// the session's language Portuguese). Every step is a real key event on the
// display, one key at a time, and every decision is on what Orca said: each
// key is followed by Orca's presentation of where it led.
//
// The road: the sign-in and the store, a counter sale chosen by keyboard (a
// product reached with Tab and added with Enter, a product's size sheet
// opened on its first size and closed, the cart line's discount
// dialog opened and closed, the checkout paid in cash and "Criar"), the new
// order finished from the board with the register opened on the way and the
// NFC-e questions answered, the register closed again from Caixa, and a
// switch of Ajustes turned on and off. What
// Orca says names the products, the dialogs by their titles and questions,
// the fields by their labels, the choices with their states, and the new
// order's toast; nothing the program prints is a critical or a warning of
// GLib, GTK or ATK.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/support/desktop_session.h"
#include "tests/e2e/support/orca_screen_reader.h"
#include "tests/e2e/support/screen_reader.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/e2e/support/tovalin_process.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace orca_e2e_test {
namespace {

using test::OrcaScreenReader;
using test::saying;

// How many presses of Tab may lie between two controls on the road: the
// catalogue's cards and chips included, far more than any screen has.
constexpr int kMostTabs = 120;

using Wanted = std::function<bool(const std::string&)>;

// An utterance that tells a choice's or a switch's state.
bool tellsAState(const std::string& utterance) {
  return utterance.find("pressionado") != std::string::npos ||
         utterance.find("selecionado") != std::string::npos;
}

class BlindOperator {
 public:
  BlindOperator(test::DesktopSession& session, OrcaScreenReader& orca, test::ScreenReader& tree)
      : session_(session), orca_(orca), tree_(tree) {}

  // Presses `key` and waits until Orca says what `wanted` holds (`what`
  // tells it in a failure).
  bool press(const std::string& key, const Wanted& wanted, const std::string& what) {
    return heard(pressed(key), wanted, what + " after " + key);
  }
  bool press(const std::string& key, const std::string& wanted) {
    return press(key, saying(wanted), "\"" + wanted + "\"");
  }

  // Types `text` into the focused field, one key a character.
  void type(const std::string& text) { session_.typeText(text); }
  void key(const std::string& key) { pressed(key); }

  // Presses `key` (one Orca echoes: Tab, Return, Escape, space) and waits
  // until Orca has taken it; the mark from which what Orca says came after
  // the key. What it said before, for an earlier key or by itself, is
  // never taken for the key's answer.
  std::size_t pressed(const std::string& key) {
    // Each echoed key is counted as it is pressed, not as its mark is read:
    // a mark read late still belongs to its own key.
    const std::size_t index = keysPressed_++;
    session_.pressKey(key);
    const std::optional<std::size_t> at = orca_.awaitKey(index);
    if (!at) {
      ADD_FAILURE() << "Orca never took the key " << key
                    << " (its place was gone: the focused control went with nothing focused)";
      keysPressed_ = orca_.keysEchoed();
      return orca_.mark();
    }
    return *at;
  }
  // A key Orca does not echo (any key in a password field): the mark is
  // taken before it.
  std::size_t pressedUnechoed(const std::string& key) {
    const std::size_t from = orca_.mark();
    session_.pressKey(key);
    return from;
  }
  // Presses a key Orca does not echo (Shift+Tab) and waits until Orca says
  // what `wanted` holds. Orca echoes a key before it presents where the key
  // led, so the keys it has echoed by then are all the keys pressed.
  bool pressUnechoed(const std::string& key, const Wanted& wanted, const std::string& what) {
    const bool said = heard(pressedUnechoed(key), wanted, what + " after " + key);
    keysPressed_ = orca_.keysEchoed();
    return said;
  }

  // Waits until the program shows the object, as the reader's tree tells:
  // where a page comes after a wait of its own (the sync, the board built
  // again), the first key goes to it only then.
  bool awaitShown(const std::string& role, const std::string& name) {
    return tree_.await(role, name).has_value();
  }

  // Waits until Orca has said what `wanted` holds since `from`.
  bool heard(std::size_t from, const Wanted& wanted, const std::string& what) {
    if (orca_.awaitSaying(from, wanted)) {
      return true;
    }
    ADD_FAILURE() << "Orca did not say " << what << "; it said:" << orca_.saidSince(from);
    return false;
  }
  bool heard(std::size_t from, const std::string& wanted) {
    return heard(from, saying(wanted), "\"" + wanted + "\"");
  }

  // Moves the focus with `key` until Orca presents a control whose
  // presentation holds what `wanted` holds; each press waits for Orca's
  // presentation of where the focus went. The presentation, or nullopt.
  std::optional<std::string> moveTo(const Wanted& wanted, const std::string& what,
                                    const std::string& key = "Tab") {
    const std::size_t from = orca_.mark();
    for (int press = 0; press < kMostTabs; ++press) {
      const std::size_t before = pressed(key);
      if (!orca_.awaitAnything(before)) {
        ADD_FAILURE() << key << " moved the focus somewhere Orca says nothing of, looking for "
                      << what << "; it said:" << orca_.saidSince(from);
        return std::nullopt;
      }
      const std::vector<std::string>& said = orca_.said();
      for (std::size_t i = before; i < said.size(); ++i) {
        if (wanted(said[i])) {
          return said[i];
        }
      }
    }
    ADD_FAILURE() << kMostTabs << " presses of " << key << " never reached " << what
                  << "; Orca said:" << orca_.saidSince(from);
    return std::nullopt;
  }
  std::optional<std::string> moveTo(const std::string& wanted) {
    return moveTo(saying(wanted), "\"" + wanted + "\"");
  }

  std::size_t mark() { return orca_.mark(); }
  std::vector<std::string> saidSince(std::size_t from) {
    const std::vector<std::string>& said = orca_.said();
    return {said.begin() + static_cast<std::ptrdiff_t>(std::min(from, said.size())), said.end()};
  }

 private:
  test::DesktopSession& session_;
  OrcaScreenReader& orca_;
  test::ScreenReader& tree_;
  std::size_t keysPressed_ = orca_.keysEchoed();
};

void signIn(BlindOperator& op, std::size_t start) {
  // The sign-in starts in its e-mail field, named by its label.
  ASSERT_TRUE(op.heard(start, "Email texto"));
  op.type(test::kDemoEmail);
  ASSERT_TRUE(op.press("Tab", "Senha texto"));
  op.type(test::kDemoPassword);
  // The store choice takes the focus when it comes: its first store.
  const std::size_t signedIn = op.pressedUnechoed("Return");
  if (!op.heard(signedIn, "Cantina Centro botão")) {
    ASSERT_TRUE(op.moveTo("Cantina Centro"));
  }
  // The board takes the focus when it comes, after the sync: on its first
  // control, "Novo Pedido".
  const std::size_t chosen = op.pressed("Return");
  ASSERT_TRUE(op.awaitShown("label", "Em preparo"));
  ASSERT_TRUE(op.heard(chosen, "Novo Pedido botão"));
}

void sellAtTheCounter(BlindOperator& op) {
  // The new order's tab starts in its product search, named by its hint,
  // and nowhere on the way (the new tab's close button).
  const std::size_t opening = op.pressed("Return");
  ASSERT_TRUE(op.heard(opening, "Buscar produtos"));
  for (const std::string& utterance : op.saidSince(opening)) {
    EXPECT_EQ(utterance.find("Fechar"), std::string::npos)
        << "the new order's tab put the focus on its close button first: " << utterance;
  }
  // The catalogue's category chips, above the search, tell which one is
  // chosen: Shift+Tab reaches the last one, the arrows walk back to
  // "Todos", the chosen one.
  ASSERT_TRUE(op.pressUnechoed("shift+Tab", tellsAState, "a category chip with its state"));
  const std::size_t walking = op.mark();
  ASSERT_TRUE(op.moveTo(
      [](const std::string& utterance) { return utterance.rfind("Todos", 0) == 0; },
      "the chip \"Todos\"", "Left"));
  // Its name and its state (Orca may say the state as an utterance of its
  // own, right after the name).
  std::string chosen;
  bool reading = false;
  for (const std::string& utterance : op.saidSince(walking)) {
    reading = reading || utterance.rfind("Todos", 0) == 0;
    if (reading) {
      chosen += utterance + " ";
      if (tellsAState(utterance)) {
        break;
      }
    }
  }
  EXPECT_TRUE(tellsAState(chosen) && chosen.find("não pressionado") == std::string::npos &&
              chosen.find("não selecionado") == std::string::npos)
      << "the chosen category was read as " << chosen;
  // The product is a control of its own, read by its name, past the
  // search.
  ASSERT_TRUE(op.moveTo("Misto Quente"));
  op.key("Return");
  // A product with sizes opens its sheet, a dialog named by the product,
  // on its first size, read as the operator reads it, with its state; not
  // on the sheet's close button. Escape closes it back on the product.
  ASSERT_TRUE(op.moveTo("Suco de Laranja"));
  const std::size_t sheet = op.pressed("Return");
  ASSERT_TRUE(op.heard(sheet, "Suco de Laranja diálogo"));
  ASSERT_TRUE(op.heard(sheet, "300 ml"));
  for (const std::string& utterance : op.saidSince(sheet)) {
    EXPECT_EQ(utterance.find("Fechar"), std::string::npos)
        << "the product sheet opened on its close button: " << utterance;
  }
  ASSERT_TRUE(op.press("Escape", "Suco de Laranja, R$"));
  ASSERT_TRUE(op.moveTo("Desconto no item"));
  // The discount is a dialog, read by its title, that takes the focus; its
  // fields are read by their labels.
  ASSERT_TRUE(op.press("Return", "Desconto no item diálogo"));
  ASSERT_TRUE(op.moveTo("Porcentagem"));
  // Escape gives the focus back to the control that opened it.
  ASSERT_TRUE(op.press("Escape", "Desconto no item: Misto Quente botão"));
  ASSERT_TRUE(op.moveTo("Continuar"));
  // The checkout takes the focus on its first control; the operator goes
  // on from where Orca says they are.
  ASSERT_TRUE(op.press("Return", "Adicionar botão"));
  // A payment method is a choice that tells its state.
  const std::optional<std::string> cash = op.moveTo("Dinheiro");
  ASSERT_TRUE(cash);
  EXPECT_TRUE(tellsAState(*cash)) << "the payment method was read as " << *cash;
  // The payment's result is announced as a sighted operator reads it.
  ASSERT_TRUE(op.press("space", "Pagamento completo"));
  ASSERT_TRUE(op.moveTo("Criar"));
  // The result a sighted operator reads is announced, order number and all.
  const std::size_t created = op.pressed("Return");
  ASSERT_TRUE(op.heard(created, "Pedido #15 criado com sucesso!"));
  // Back on the board, in its first control.
  ASSERT_TRUE(op.heard(created, "Novo Pedido botão"));
}

// From the board: the new order finished, which asks for the register to be
// opened and then whether to issue its note.
void finishWithTheRegisterAndTheNote(BlindOperator& op) {
  ASSERT_TRUE(op.awaitShown("label", "Em preparo"));
  ASSERT_TRUE(op.moveTo("#15"));
  ASSERT_TRUE(op.moveTo("Finalizar"));
  const std::size_t finishing = op.pressed("Return");
  ASSERT_TRUE(op.heard(finishing, "Abrir Caixa diálogo"));
  // The dialog puts the focus in its field, read by its label.
  ASSERT_TRUE(op.heard(finishing, "Valor de Abertura texto"));
  op.type("10000");
  ASSERT_TRUE(op.moveTo("Abrir Caixa botão"));
  ASSERT_TRUE(op.press("Return", "Deseja emitir a nota fiscal deste pedido? diálogo"));
  ASSERT_TRUE(op.moveTo("Emitir botão"));
  const std::size_t emitting = op.pressed("Return");
  ASSERT_TRUE(op.heard(emitting, "CPF ou CNPJ na nota? diálogo"));
  ASSERT_TRUE(op.heard(emitting, "CPF/CNPJ texto"));
  // No document on the note: Escape leaves the question, and the note is
  // issued without one, its result announced.
  const std::size_t declined = op.pressed("Escape");
  ASSERT_TRUE(op.heard(declined, "Nota fiscal emitida com sucesso"));
  // Order #15 has left the board meanwhile: the focus goes on among the
  // board's orders, not back to the top of the window.
  ASSERT_TRUE(op.heard(declined, "Pedido #1"));
}

// An utterance that is `text` and nothing more (Orca ends it with a full
// stop): a rail item among controls whose names hold its name.
Wanted exactly(const std::string& text) {
  return [text](const std::string& utterance) {
    return utterance == text || utterance == text + ".";
  };
}

// Caixa → "Fechar Caixa": the orders still open are a question of their
// own, read with its message; the closing dialog starts in its counted
// amount, read by its heading; "Fechar" closes the register.
void closeTheRegister(BlindOperator& op) {
  ASSERT_TRUE(op.moveTo(exactly("Caixa"), "the rail's \"Caixa\""));
  op.key("Return");
  ASSERT_TRUE(op.awaitShown("push button", "Fechar Caixa"));
  ASSERT_TRUE(op.moveTo("Fechar Caixa botão"));
  const std::size_t closing = op.pressed("Return");
  ASSERT_TRUE(op.heard(closing, "Pedidos em aberto diálogo"));
  ASSERT_TRUE(op.heard(closing, "pedidos em aberto. Os que forem finalizados depois"));
  ASSERT_TRUE(op.moveTo("Fechar caixa botão"));
  const std::size_t confirmed = op.pressed("Return");
  ASSERT_TRUE(op.heard(confirmed, "Fechar Caixa diálogo"));
  ASSERT_TRUE(op.heard(confirmed, "Valor de Fechamento (em dinheiro) texto"));
  const auto closeButton = [](const std::string& utterance) {
    return utterance.rfind("Fechar botão", 0) == 0;
  };
  ASSERT_TRUE(op.moveTo(closeButton, "\"Fechar\""));
  const std::size_t closed = op.pressed("Return");
  ASSERT_TRUE(op.heard(closed, "Caixa fechado com sucesso!"));
  // The page offers "Abrir Caixa" in its place; the focus goes there
  // without resting on the page's scroll pane on the way.
  ASSERT_TRUE(op.heard(closed, "Abrir Caixa botão"));
  for (const std::string& utterance : op.saidSince(closed)) {
    EXPECT_EQ(utterance.find("painel de rolagem"), std::string::npos) << utterance;
  }
}

// Ajustes → "Balcão: finalizar na hora", turned on and off again: each
// press of Space says the switch's new state.
void turnASwitch(BlindOperator& op) {
  ASSERT_TRUE(op.moveTo("Ajustes"));
  // The page is announced as it opens; Tab goes on into it from the rail.
  ASSERT_TRUE(op.press("Return", "notificação Ajustes"));
  const std::optional<std::string> counter = op.moveTo("Balcão: finalizar na hora");
  ASSERT_TRUE(counter);
  EXPECT_NE(counter->find("não pressionado"), std::string::npos) << *counter;
  const auto on = [](const std::string& utterance) {
    return utterance.find("pressionado") != std::string::npos &&
           utterance.find("não pressionado") == std::string::npos;
  };
  ASSERT_TRUE(op.press("space", on, "\"pressionado\""));
  ASSERT_TRUE(op.press("space", "não pressionado"));
}

TEST(OrcaEndToEnd, SellsWithTheScreenReaderSayingEachStep) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  test::DesktopSession session(home.path());
  test::StandinProcess server = test::startDemoServer();
  // The screen reader is on before the program starts, as on the
  // operator's desktop.
  OrcaScreenReader orca(session);
  const std::size_t start = orca.mark();
  test::TovalinProcess program(session, server);
  test::ScreenReader tree(program.pid(), session.variables());
  BlindOperator op(session, orca, tree);

  const std::vector<std::pair<std::string, std::function<void(BlindOperator&)>>> parts{
      {"sign_in", [start](BlindOperator& o) { signIn(o, start); }},
      {"counter_sale", sellAtTheCounter},
      {"register_and_note", finishWithTheRegisterAndTheNote},
      {"register_closed", closeTheRegister},
      {"settings_switch", turnASwitch}};
  for (const auto& [name, part] : parts) {
    part(op);
    // What the screen showed at the end of each part, kept with the run.
    session.screenshot("orca_" + name);
    if (::testing::Test::HasFatalFailure()) {
      break;
    }
  }

  EXPECT_TRUE(program.closeAndAwaitExit(session)) << "the program did not end when closed";
  orca.stop();
  EXPECT_EQ(program.frameworkComplaints(), std::vector<std::string>{});
  if (::testing::Test::HasFailure()) {
    orca.keepDebugLog("orca_debug.log");
    std::cout << "Orca said:" << orca.saidSince(0) << "\nthe program printed:\n"
              << program.output() << "\nOrca's log ends:\n"
              << orca.debugLogTail() << std::endl;
  }
}

}  // namespace
}  // namespace orca_e2e_test
}  // namespace pdv
