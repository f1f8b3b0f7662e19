#pragma once
// A weighing scale on a serial port. The port is opened only for a reading and closed right
// after it, so that it is free between readings.
//
// Every model speaks the request-and-answer exchange of the retail scales: the program sends
// ENQ (05h) and the scale answers STX (02h), the weight and ETX (03h) (a CR also ends the
// answer). The weight is the answer's digits, in kilograms with the decimal point or comma it
// carries, or, without one, in grams (the scale's three implied decimals). An answer of "I"s
// (weight not stable), "N"s (negative) or "S"s (over the capacity) is no weight and reads as
// 0. The ten models share this exchange.
// The port is driven through the system's terminal interface (termios) directly.

#include <QString>

enum class TModeloBalanca {
    balNenhum,
    balFilizola,
    balToledo,
    balToledo2180,
    balUrano,
    balLucasTec,
    balMagna,
    balDigitron,
    balMagellan,
    balUranoPOP,
    balLider
};
// Parity, stop bits and handshake in the order their settings store them as numbers.
enum class TParidadeBalanca { pNone, pOdd, pEven, pMark, pSpace };
enum class TStopBitsBalanca { s1, s1eMeio, s2 };
enum class THandshakeBalanca { hsNenhum, hsXON_XOFF, hsRTS_CTS, hsDTR_DSR };

// The model of a model name ("balFilizola" ...), compared exactly; anything else is balNenhum.
TModeloBalanca ModeloBalanca(const QString& Nome);
QString NomeModeloBalanca(TModeloBalanca Modelo);

class TBalanca {
  public:
    TBalanca();
    ~TBalanca();
    TBalanca(const TBalanca&) = delete;
    TBalanca& operator=(const TBalanca&) = delete;

    TModeloBalanca Modelo = TModeloBalanca::balNenhum;
    QString Porta = QStringLiteral("COM1"); // "COMn" names the n-th serial device, else a device path
    int Baud = 2400;
    int DataBits = 8;
    TParidadeBalanca Paridade = TParidadeBalanca::pNone;
    TStopBitsBalanca StopBits = TStopBitsBalanca::s1;
    THandshakeBalanca Handshake = THandshakeBalanca::hsNenhum;

    // Opens the port with the settings; raises Exception when there is no model or the port
    // cannot be opened or set.
    void Ativar();
    void Desativar();
    bool Ativo() const;
    // Asks the scale for the weight and waits up to TimeOutMs for its answer; raises Exception
    // when the scale is not active, does not answer in time or answers something unreadable.
    double LePesoBalanca(int TimeOutMs);

    // The device of a port name: "COM1" is the first serial device of the system, any other
    // name is taken as it is.
    static QString Dispositivo(const QString& Porta);
    // The weight of one answer (without STX and ETX); raises Exception when it holds none.
    static double InterpretaResposta(const QByteArray& Resposta);

  private:
    int porta_ = -1; // the open device, or -1
};
