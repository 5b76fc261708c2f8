#include "pdv/inbox/inbox_drafts.h"

namespace pdv {

std::string InboxDraftBook::text(const std::string& conversationId) const {
  auto it = texts_.find(conversationId);
  return it == texts_.end() ? std::string() : it->second;
}

void InboxDraftBook::set(const std::string& conversationId, std::string text) {
  if (text.empty()) {
    texts_.erase(conversationId);
  } else {
    texts_.insert_or_assign(conversationId, std::move(text));
  }
  changed_.emit(conversationId);
}

void InboxDraftBook::append(const std::string& conversationId, const std::string& text) {
  std::string current = this->text(conversationId);
  if (!current.empty() && !text.empty()) {
    current += '\n';
  }
  set(conversationId, current + text);
}

void InboxDraftBook::clear() {
  auto cleared = std::move(texts_);
  texts_.clear();
  for (const auto& [id, text] : cleared) {
    changed_.emit(id);
  }
}

const Provider<std::shared_ptr<InboxDraftBook>> inboxDraftBookProvider{
    "inboxDraftBookProvider", [](Ref&) { return std::make_shared<InboxDraftBook>(); }};

std::string InboxDraft::build(Ref& ref) {
  book_ = ref.watch(inboxDraftBookProvider);
  changes_ = book_->changed().listen([this](const std::string& conversationId) {
    if (conversationId == conversationId_) {
      setState(book_->text(conversationId_));
    }
  });
  ref.onDispose([this] { changes_.cancel(); });
  return book_->text(conversationId_);
}

void InboxDraft::set(std::string text) {
  if (text == state()) {
    return;
  }
  book_->set(conversationId_, text);
  setState(std::move(text));
}

const ProviderFamily<NotifierProvider<InboxDraft>, std::string> inboxDraftProvider{
    "inboxDraftProvider"};

}  // namespace pdv
