#pragma once
// The WhatsApp part of a day as the operator does it: "Atendimento" from the
// sidebar, Maria's conversation opened and answered, an order started from
// her customer card ("Novo pedido para Ana"), one Misto Quente paid in cash
// at its checkout, and, once the order is finished, the editor back at the
// conversation with the order linked to it on the server.

#include <boost/json/object.hpp>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "tests/e2e/support/running_app.h"

namespace pdv {
class PaymentPanel;
}

namespace pdv::test {

inline constexpr const char* kMariaConversationId = "conv-demo-maria";
// The demo store's customer whose number the conversation is with (Ana
// Beatriz Souza, the conversation's name).
inline constexpr const char* kMariaCustomerId = "cccccccc-0000-4000-8000-000000000001";
inline constexpr const char* kMariaAnswer =
    "Oi, Ana! A taxa de entrega é R$ 6,00. Já vou anotar o seu pedido.";
// The child reads the stand-in server's inbox log from this variable.
inline constexpr const char* kInboxLogVariable = "PDV_E2E_INBOX_LOG";

// Opens Maria's conversation from the sidebar and sends the answer with
// Enter, until the inbox confirms it. Screenshots `shot`_1_inbox,
// `shot`_2_conversation and `shot`_3_answered (fatal failures on the way).
void answerMaria(RunningApp& app, const std::string& shot);

// From her customer card, a new order for her customer with one Misto
// Quente, moved on to the checkout and paid exactly in cash; the checkout's
// payment panel, nullptr after a fatal failure. Screenshots
// `shot`_4_customer_card, `shot`_5_cart and `shot`_6_checkout.
PaymentPanel* orderForMariaAtCheckout(RunningApp& app, const std::string& shot);

// Once her order is finished: the editor is back at her conversation, the
// one order stored since `before` is finished with her customer, the
// server has it and has linked it to the conversation (read from the log
// named by kInboxLogVariable). The order's id; empty after a fatal failure.
// Screenshot `shot`_8_back_in_conversation.
std::string backInTheConversation(RunningApp& app, const std::unordered_set<std::string>& before,
                                  const std::string& shot);

// The lines of a JSON-lines log.
std::vector<boost::json::object> readJsonLines(const std::filesystem::path& file);

}  // namespace pdv::test
