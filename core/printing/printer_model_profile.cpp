/*
 * Keeps the built-in printer models in one constexpr array and hands out views and pointers into
 * it, which stay valid for the whole run.
 */
#include "core/printing/printer_model_profile.h"

#include <array>

namespace pdv {

namespace {

constexpr std::array<PrinterModelProfile, 10> kProfiles{{
    {"generic-80", "Genérica 80 mm (POS80, GoldenSky, VT8360, OI-1007, Knup)", 80, 48},
    {"generic-58", "Genérica 58 mm (POS58)", 58, 32},
    {"xprinter-58", "XPrinter 58 mm", 58, 32},
    {"epson-tm-t20", "Epson TM-T20 / TM-T20X", 80, 48},
    {"elgin-i9", "Elgin i7 / i8 / i9", 80, 48},
    {"elgin-vox", "Elgin Vox", 80, 48},
    {"bematech-mp4200", "Bematech MP-4200 / 4000 TH", 80, 48},
    {"daruma-dr800", "Daruma DR800", 80, 48},
    {"tanca-tp650", "Tanca TP-550 / TP-650", 80, 48},
    {"cis-pr1800", "CIS PR-1800", 80, 48},
}};

}  // namespace

std::span<const PrinterModelProfile> printerModelProfiles() {
  return kProfiles;
}

const PrinterModelProfile* printerModelById(std::string_view id) {
  // Exact, case-sensitive match in list order. An unknown or empty id gives a null pointer, so
  // callers must test the result before using it.
  for (const PrinterModelProfile& profile : kProfiles) {
    if (profile.id == id) {
      return &profile;
    }
  }
  return nullptr;
}

}  // namespace pdv
