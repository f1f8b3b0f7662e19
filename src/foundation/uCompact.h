#pragma once
// Reader of the program's own archive files (signature "KWB" and 0xFF, version "002"): extracts
// every entry into a folder, stored or byte-predicted, and checks each one's CRC-32.

#include "platform/SysUtils.h"

#include <QObject>
#include <QStringList>
#include <functional>

// A read or write failure: an archive cut short, a corrupt header, an output file that cannot be created.
class EInOutError : public Exception {
  public:
    using Exception::Exception;
};

class TCompactFile : public QObject {
  public:
    using TFileInfo =
        std::function<void(TCompactFile* Sender, const QString& NomeArquivo, const QString& MsgErro)>;
    using TNotifyEvent = std::function<void(TCompactFile* Sender)>;

    explicit TCompactFile(QObject* owner = nullptr) : QObject(owner) {}

    // Files and new names for a writer; extraction does not use them.
    QStringList Files;
    QStringList FilesNovoNome;
    // Extract under unique temporary names ("t" and digits, the entry's own extension).
    bool CriarAquivoTMP = true;
    // Filled by Extrai: the name of each entry extracted with a good CRC, and the path written.
    QStringList FilesExtractOrigem;
    QStringList FilesExtractDestino;
    bool MostreProgresso = true;

    TFileInfo OnFileInfo; // after each entry; MsgErro empty when the entry is good
    TNotifyEvent OnInicio;
    TNotifyEvent OnFim; // also after an error

    // Extracts every entry into the folder. False when an error box was shown (missing file, not an
    // archive, another version); a CRC mismatch only reaches OnFileInfo. Read and write failures
    // raise EInOutError after OnFim.
    bool Extrai(const QString& Arquivo, const QString& Pasta);
};
