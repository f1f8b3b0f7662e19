#pragma once
// The system sounds the screens play: the short warning beep and the program-error sound. All
// of them go through one hook, so that tests count them and headless runs stay silent.

#include <functional>

enum class TSom {
    Aviso,       // the short warning beep (a refused key, an unknown code)
    ErroPrograma // the program-error sound of an alert, played without waiting for it
};

using TServicoSom = std::function<void(TSom)>;

// Plays the sound through the hook in use; the default asks the dialog service for its beep.
void TocaSom(TSom Som);
// Replaces the hook (tests); returns the previous one. An empty hook restores the default.
TServicoSom DefineServicoSom(TServicoSom Servico);

// Counts the sounds played while it lives (tests).
class TSonsContados {
  public:
    TSonsContados();
    ~TSonsContados();
    TSonsContados(const TSonsContados&) = delete;
    TSonsContados& operator=(const TSonsContados&) = delete;
    int Avisos = 0;
    int ErrosPrograma = 0;

  private:
    TServicoSom anterior_;
};
