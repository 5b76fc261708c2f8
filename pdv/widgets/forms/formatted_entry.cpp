#include "pdv/widgets/forms/formatted_entry.h"

#include <algorithm>
#include <optional>
#include <string>

namespace pdv {

namespace {

struct FormattedEntryState {
  Gtk::Entry* entry = nullptr;
  FormatEdit format;
  std::function<void()> onChanged;
  TextEditingValue previous;
  // Our own rewrite of the text is under way: its signals are not edits.
  bool applying = false;

  // An insertion GTK is about to make: the text it will leave and the caret
  // right after the inserted characters. Only a "changed" that finds exactly
  // that text takes the caret from here.
  struct Insertion {
    std::string expected;
    std::int64_t caretAfter = 0;
  };
  std::optional<Insertion> insertion;

  // The text and caret the last formatting left, handed to GTK as the end
  // of the insertion that caused it.
  struct Placed {
    std::string text;
    int caret = 0;
  };
  std::optional<Placed> placed;
};

void noteInsertion(FormattedEntryState& state, const Glib::ustring& text, const int* position) {
  if (state.applying || position == nullptr) {
    return;
  }
  Glib::ustring expected = state.entry->get_text();
  const auto length = static_cast<int>(expected.length());
  const int at = *position < 0 || *position > length ? length : *position;
  expected.insert(static_cast<Glib::ustring::size_type>(at), text);
  state.insertion = FormattedEntryState::Insertion{
      expected.raw(), static_cast<std::int64_t>(at) + static_cast<std::int64_t>(text.length())};
  state.placed.reset();
}

void placeInsertionCaret(FormattedEntryState& state, int* position) {
  if (state.applying || position == nullptr) {
    return;
  }
  // GTK sets the caret to this position once the insertion returns.
  if (state.placed && state.placed->text == state.entry->get_text().raw()) {
    *position = state.placed->caret;
  }
  state.placed.reset();
}

void reformatEntry(FormattedEntryState& state) {
  if (state.applying) {
    return;
  }
  Gtk::Entry& entry = *state.entry;
  const std::string typed = entry.get_text();
  // Inside an insertion GTK has not moved the caret yet; after a deletion
  // it already stands where the text was removed.
  std::int64_t caret = entry.get_position();
  if (state.insertion && state.insertion->expected == typed) {
    caret = state.insertion->caretAfter;
  }
  state.insertion.reset();
  const TextEditingValue next =
      state.format ? state.format(state.previous, TextEditingValue::collapsed(typed, caret))
                   : TextEditingValue::collapsed(typed, caret);
  if (next.text != typed) {
    state.applying = true;
    entry.set_text(next.text);
    state.applying = false;
  }
  const int length = entry.get_text_length();
  const int place =
      next.selectionValid()
          ? static_cast<int>(std::clamp<std::int64_t>(next.selectionExtent, 0, length))
          : length;
  entry.set_position(place);
  state.placed = FormattedEntryState::Placed{next.text, place};
  state.previous = TextEditingValue::collapsed(next.text, place);
  if (state.onChanged) {
    state.onChanged();
  }
}

}  // namespace

void attachFormatter(Gtk::Entry& entry, FormatEdit format, std::function<void()> onChanged) {
  auto state = std::make_shared<FormattedEntryState>();
  state->entry = &entry;
  state->format = std::move(format);
  state->onChanged = std::move(onChanged);
  state->previous = TextEditingValue::collapsed(entry.get_text(), entry.get_position());
  entry.signal_insert_text().connect(
      [state](const Glib::ustring& text, int* position) { noteInsertion(*state, text, position); },
      false);
  entry.signal_insert_text().connect(
      [state](const Glib::ustring&, int* position) { placeInsertionCaret(*state, position); },
      true);
  entry.signal_changed().connect([state] { reformatEntry(*state); });
}

void attachFormatter(Gtk::Entry& entry, std::shared_ptr<const TextInputFormatter> formatter,
                     std::function<void()> onChanged) {
  FormatEdit format;
  if (formatter) {
    format = [formatter](const TextEditingValue& oldValue, const TextEditingValue& newValue) {
      return formatter->formatEditUpdate(oldValue, newValue);
    };
  }
  attachFormatter(entry, std::move(format), std::move(onChanged));
}

}  // namespace pdv
