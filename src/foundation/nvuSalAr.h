#pragma once
// The server file archive: copies a local file into the installation's public folder
// (TT_CFG.PATH_ARQUIVOS), under an optional sub-folder and optional YYYY\MM\DD folders of
// today, under a numbered name when the name is taken, optionally as an AES-encrypted copy with
// the extension ".cps". Stored paths are written with "\" between their parts, as the other
// programs that read them expect; NormalizePath turns them into local paths.
//
// The source file is only read, never moved or changed. A numbered name is taken by creating
// the file exclusively, so two workstations storing the same name at once never share a file.

#include <QString>

class QCoreApplication;
class TSession;

class TnvSalvaArqServidor {
  public:
    // Numbering on; the archive root is read from TT_CFG when it is still empty at Salva.
    TnvSalvaArqServidor(QCoreApplication* Application, TSession* Session, const QString& Arquivo,
                        const QString& SubPasta, bool Criptografa, bool PastasData);
    // The archiver of an encrypted copy: the file PastaOrigem + NomeArquivo stored as
    // NomeCopia + ".cps" under SubPasta and the date folders of CaminhoPublico.
    static TnvSalvaArqServidor CreateCriptografado(const QString& PastaOrigem, const QString& NomeArquivo,
                                                   const QString& SubPasta, const QString& CaminhoPublico,
                                                   const QString& NomeCopia);

    // Stores the file and returns the stored path: relative to the root, or the root, "\" and
    // the relative path when CaminhoCompleto. Raises Exception on any failure; nothing is
    // left in the archive then (folders already created stay).
    QString Salva(bool CaminhoCompleto);
    // Stores the encrypted copy (the archiver of CreateCriptografado); returns the relative path.
    QString SalvaCriptografado();

    // Checks the fields, reads the root when empty, creates the folders and sets Caminho to the
    // folder part and the file name.
    void Valida();
    // TT_CFG.PATH_ARQUIVOS through the session's first database.
    QString LeCaminhoArquivos();
    // Creates the root, the sub-folder and the date folders; Caminho := the folder part.
    void CriaPastas();

    // The candidate names for a taken name: Relatorio.pdf -> Relatorio1.pdf, and for an
    // encrypted copy Relatorio.pdf.cps -> Relatorio1.pdf.cps. Numero 0 is the name itself.
    static QString NumeraArquivo(const QString& Caminho, int Numero);
    static QString NumeraArquivoCriptografado(const QString& Caminho, int Numero);

    // The local path of the file stored last (empty before a store): for a caller that must
    // undo the store when its own work fails.
    QString ArquivoGravado() const { return gravado_; }

    QString SubPasta;
    bool Numera = true;
    QString Arquivo;        // the file to store
    QString CaminhoPublico; // the archive root
    QString Caminho;        // the stored path relative to the root
    bool Criptografa = false;
    bool PastasData = false;
    QCoreApplication* Application = nullptr;
    TSession* Session = nullptr;
    QString NomeCopia; // the name of the encrypted copy

  private:
    QString Raiz() const; // the root as a local folder path, without a trailing "/"
    // Writes the bytes under Caminho (or the first free numbered name), created exclusively;
    // Caminho becomes the name taken.
    void GravaExclusivo(const QByteArray& dados, bool cifrado);
    QString gravado_;
};

// The pass phrase of the encrypted copies (setting "FraseArquivosServidor" of the protected
// settings file; the installation's former phrase by default).
QString FraseArquivosServidor();

// Stores PastaTemp + NomeArquivo as an encrypted copy NomeCopia + ".cps" under the date folders
// of SubPasta in CaminhoPublico, and deletes the file when Exclui is "T". Returns the stored
// path relative to the root, or an empty text when anything failed.
QString SalvaArquivoCriptografado(const QString& PastaTemp, const QString& NomeArquivo,
                                  const QString& CaminhoPublico, const QString& SubPasta,
                                  const QString& NomeCopia, const QString& Exclui);
