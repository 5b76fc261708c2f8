// The registration entries of the native plug-ins, in the order the
// launcher registers them.
#pragma once

#include "launcher/engine/engine.h"

extern "C" {
void bluetooth_print_plugin_register_with_registrar(EngineRegistrar* registrar);
void file_selector_plugin_register_with_registrar(EngineRegistrar* registrar);
void secure_storage_plugin_register_with_registrar(EngineRegistrar* registrar);
void audio_player_plugin_register_with_registrar(EngineRegistrar* registrar);
void printing_plugin_register_with_registrar(EngineRegistrar* registrar);
void screen_retriever_plugin_register_with_registrar(EngineRegistrar* registrar);
void url_launcher_plugin_register_with_registrar(EngineRegistrar* registrar);
void window_manager_plugin_register_with_registrar(EngineRegistrar* registrar);
}
