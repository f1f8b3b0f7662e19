/*
 * Unpacks an archive of the "KWB" format into a folder. Extrai checks the signature, then walks
 * the entries in file order: header, name, version, extra blocks and data, with no index to jump
 * by, so each part must be consumed to its exact length. TLeitor does the exact reads,
 * TDadosEntrada limits them to one entry's data, and TSaida writes the result while computing its
 * CRC. Broken structure raises EInOutError; a file that cannot be opened, a wrong signature or
 * another version shows a message and returns false.
 */
#include "foundation/uCompact.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <vector>
#include <zlib.h>

namespace {

const QByteArray Assinatura("KWB\xFF", 4);
const QByteArray VersaoAtual("002");
constexpr qint64 TamanhoBloco = 32767;
constexpr int TentativasRadical = 501;

// The folder with a trailing separator; "\" of Windows paths becomes "/".
QString IncluiBarraPasta(QString pasta) {
    pasta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
    return pasta;
}

// The last component of a stored path: "\", "/" and a drive's ":" separate.
QString UltimoComponente(const QString& nome) {
    // "C:dados.txt" gives "dados.txt". A name ending in a separator gives an empty text, which
    // NomeSeguro then refuses.
    qsizetype i = nome.size();
    while (i > 0 && nome[i - 1] != QLatin1Char('\\') && nome[i - 1] != QLatin1Char('/') &&
           nome[i - 1] != QLatin1Char(':'))
        --i;
    return nome.mid(i);
}

// A name that can only be written inside the destination folder.
bool NomeSeguro(const QString& nome) {
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..")) return false;
    return std::none_of(nome.begin(), nome.end(), [](QChar c) { return c.unicode() < 0x20; });
}

// Exact reads from the archive; running out of bytes is an input error.
class TLeitor {
  public:
    TLeitor(QFile& arquivo, const QString& caminho) : arquivo_(arquivo), caminho_(caminho) {}

    QByteArray Le(qint64 n) {
        QByteArray b = arquivo_.read(n);
        // A short read means the file was cut or a stored length is wrong; going on would take
        // later bytes for the wrong fields.
        if (b.size() != n) FimInesperado();
        return b;
    }
    quint8 U8() { return static_cast<quint8>(Le(1).at(0)); }
    // Numbers are stored with the low byte first, and this conversion reads them the same way on
    // any processor.
    quint16 U16() { return qFromLittleEndian<quint16>(Le(2).constData()); }
    quint32 U32() { return qFromLittleEndian<quint32>(Le(4).constData()); }
    void Pula(qint64 n) {
        if (n <= 0) return;
        // Checked here because seeking beyond the end of a file need not fail, and the damage
        // would show only at a later read.
        if (arquivo_.size() - arquivo_.pos() < n) FimInesperado();
        arquivo_.seek(arquivo_.pos() + n);
    }
    bool Fim() const { return arquivo_.atEnd(); }

  private:
    [[noreturn]] void FimInesperado() {
        throw EInOutError(QStringLiteral("Fim inesperado do arquivo compactado ") + caminho_);
    }
    QFile& arquivo_;
    QString caminho_;
};

// The P data bytes of one entry, read in blocks.
class TDadosEntrada {
  public:
    TDadosEntrada(TLeitor& leitor, quint32 tamanho) : leitor_(leitor), restante_(tamanho) {}

    bool Proximo(unsigned char& b) {
        // The block is used up, so the next one is fetched, unless the entry's declared size is
        // spent. An entry of 40000 bytes comes as blocks of 32767 and 7233.
        if (pos_ == bloco_.size()) {
            if (restante_ == 0) return false;
            bloco_ = ProximoBloco();
            pos_ = 0;
        }
        b = static_cast<unsigned char>(bloco_[pos_++]);
        return true;
    }
    QByteArray ProximoBloco() {
        qint64 n = std::min<qint64>(TamanhoBloco, restante_);
        restante_ -= n;
        return leitor_.Le(n);
    }
    // Looks only at what is still unread in the archive, not at bytes waiting in bloco_. It
    // therefore suits reading by ProximoBloco; a loop over Proximo must go by its result.
    bool Esgotado() const { return restante_ == 0; }

  private:
    TLeitor& leitor_;
    qint64 restante_;
    QByteArray bloco_;
    qsizetype pos_ = 0;
};

// The output file with the running CRC-32 of what was written.
class TSaida {
  public:
    explicit TSaida(QFile& arquivo) : arquivo_(arquivo) {}

    void Escreve(unsigned char b) {
        buffer_.append(static_cast<char>(b));
        if (buffer_.size() >= TamanhoBloco) Descarrega();
    }
    void Escreve(const QByteArray& bloco) {
        // Single bytes still in the buffer go out first, or the block would overtake them in the
        // file and in the CRC.
        Descarrega();
        Grava(bloco);
    }
    void Descarrega() {
        Grava(buffer_);
        buffer_.clear();
    }
    quint32 Crc() const { return static_cast<quint32>(crc_); }

  private:
    void Grava(const QByteArray& bloco) {
        if (bloco.isEmpty()) return;
        // The CRC covers the unpacked bytes, in the order they are written. Bytes still in buffer_
        // are not in it, so Descarrega must run before Crc is read.
        crc_ =
            crc32(crc_, reinterpret_cast<const Bytef*>(bloco.constData()), static_cast<uInt>(bloco.size()));
        if (arquivo_.write(bloco) != bloco.size())
            throw EInOutError(QStringLiteral("Erro ao gravar o arquivo ") + arquivo_.fileName());
    }
    QFile& arquivo_;
    QByteArray buffer_;
    uLong crc_ = crc32(0L, Z_NULL, 0);
};

// Method 1: every flag bit tells whether the next byte is the one predicted by the last two
// bytes written (bit set) or follows as a literal, which then becomes the prediction.
void DescomprimePredicao(TDadosEntrada& dados, TSaida& saida) {
    // The table starts full of spaces, so a set bit can be answered before a literal was seen. It
    // must match the table the packer began with, or the output differs from the first prediction
    // on.
    std::vector<unsigned char> tabela(32768, 0x20);
    unsigned antigo = 0, novo = 0;
    unsigned char flags = 0;
    while (dados.Proximo(flags)) {
        for (int bit = 0; bit < 8; ++bit) {
            // Fifteen bits index the 32768 positions. After "A" (65) and "B" (66) the index is (65
            // << 7) ^ 66 = 8386.
            const unsigned indice = ((antigo << 7) ^ novo) & 0x7FFF;
            unsigned char c;
            // Bits are taken from the lowest up, and a set bit consumes no data byte.
            if (flags & (1u << bit)) {
                c = tabela[indice];
            } else {
                // The output length is not passed in, so the end of the data ends the entry, even
                // halfway through a flag byte. Unused bits of the last flag byte must be clear,
                // since a set one would write another byte.
                if (!dados.Proximo(c)) return;
                tabela[indice] = c;
            }
            saida.Escreve(c);
            antigo = novo;
            novo = c;
        }
    }
}

void CopiaArmazenado(TDadosEntrada& dados, TSaida& saida) {
    while (!dados.Esgotado())
        saida.Escreve(dados.ProximoBloco());
}

// Reserves "t" + digits so that no file of that stem exists in the folder, by creating the
// stem with the extension empty at once.
QString ReservaRadical(const QString& pasta, const QString& extensao) {
    QDir dir(pasta);
    for (int i = 0; i < TentativasRadical; ++i) {
        const QString radical =
            QStringLiteral("t") + QString::number(QRandomGenerator::global()->bounded(9999999));
        // The whole stem must be free, not just this extension, because later entries with the
        // same base name will use it too.
        if (!dir.entryList({radical, radical + QStringLiteral(".*")},
                           QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                 .isEmpty())
            continue;
        QFile f(pasta + radical + extensao);
        // NewOnly refuses a file created since the listing. An open that fails for another reason
        // also moves on, so an unwritable folder ends in the exception after 501 attempts.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return radical;
    }
    throw EInOutError(QStringLiteral("Não foi possível criar um arquivo temporário em ") + pasta);
}

void MostraErro(const QString& texto) {
    Dialogs().MessageDlg(texto, QStringLiteral("Error"), TMsgDlgType::mtError, mbOK);
}

} // namespace

bool TCompactFile::Extrai(const QString& Arquivo, const QString& Pasta) {
    FilesExtractOrigem.clear();
    FilesExtractDestino.clear();

    QString caminho = Arquivo;
    caminho.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        MostraErro(QStringLiteral("Arquivo não encontrado"));
        return false;
    }
    if (arquivo.read(4) != Assinatura) {
        MostraErro(QStringLiteral("Não é um arquivo válido!"));
        return false;
    }

    const QString pasta = IncluiBarraPasta(Pasta);
    std::unique_ptr<TProgressWindow> progresso;
    // a console run (no window system) extracts without the window
    if (MostreProgresso) progresso = Dialogs().ShowProgress(QStringLiteral("Processando..."));

    // Runs on the normal end and on an exception, so OnFim is called either way once extraction
    // has started. The early returns above come before OnInicio and skip it.
    auto finaliza = [&] {
        if (OnFim) OnFim(this);
        progresso.reset();
        arquivo.close();
    };

    bool resultado = true;
    try {
        if (OnInicio) OnInicio(this);
        TLeitor leitor(arquivo, caminho);
        // The archive header follows the signature: a two-byte length, then that many bytes, which
        // are not needed here.
        leitor.Pula(leitor.U16());
        std::map<QString, QString> radicais; // base name -> reserved stem, within this call

        while (!leitor.Fim()) {
            // The fixed part of an entry header is 30 bytes: 9 skipped, method, data size, 8
            // skipped, count and CRC. The variable parts follow, each behind its own length.
            leitor.Pula(9);
            const quint8 metodo = leitor.U8();
            const quint32 tamanho = leitor.U32();
            leitor.Pula(8);
            const quint32 contagem = leitor.U32();
            const quint32 crcGravado = leitor.U32();
            const QString nome = FromWin1252(leitor.Le(leitor.U16()));
            leitor.Pula(leitor.U8());
            QByteArray versao = leitor.Le(leitor.U8());
            // The version may be padded with zero bytes; cutting at the first lets "002" compare
            // equal.
            if (qsizetype zero = versao.indexOf('\0'); zero >= 0) versao.truncate(zero);
            // Each block's length includes its own two bytes, so a length of 6 leaves 4 to skip. A
            // zero ends the list, and a 1 cannot be valid.
            for (quint16 extra = leitor.U16(); extra != 0; extra = leitor.U16()) {
                if (extra < 2)
                    throw EInOutError(QStringLiteral("Bloco extra inválido no arquivo compactado ") +
                                      caminho);
                leitor.Pula(extra - 2);
            }

            // Added in 64 bits and then capped: a count of 4294967295 would wrap to 1 in 32 bits,
            // and a large one would turn negative as an int.
            if (progresso) progresso->SetMaximum(int(std::min<quint64>(quint64(contagem) + 2, INT_MAX)));
            // checked before anything is created for the entry, so no empty file is left behind
            if (versao != VersaoAtual) {
                // The progress window is closed before the message appears; finaliza can reset the
                // empty pointer again without effect.
                progresso.reset();
                MostraErro(QStringLiteral("Este formato foi salvo com uma versão: ") +
                           QString::fromLatin1(versao) + QStringLiteral(", diferente da atual: ") +
                           QString::fromLatin1(VersaoAtual));
                resultado = false;
                break;
            }
            if (metodo > 1) {
                // unknown method: its data is skipped so the next entry is still read
                leitor.Pula(tamanho);
                if (progresso) progresso->Step();
                if (OnFileInfo)
                    OnFileInfo(this, nome,
                               QStringLiteral("Método de compactação desconhecido: ") +
                                   QString::number(metodo));
                continue;
            }

            // Stored folders are dropped, so "C:\dados\a.txt" is written as "a.txt" directly in
            // the destination.
            const QString curto = UltimoComponente(nome);
            if (!NomeSeguro(curto))
                throw EInOutError(QStringLiteral("Nome de arquivo inválido no arquivo compactado: ") + nome);
            QString destino;
            if (!CriarAquivoTMP) {
                destino = pasta + curto;
            } else {
                const qsizetype ponto = curto.lastIndexOf(QLatin1Char('.'));
                const QString base = ponto < 0 ? curto : curto.left(ponto);
                const QString extensao = ponto < 0 ? QString() : curto.mid(ponto);
                auto it = radicais.find(base);
                // Entries with the same base name share one stem, so "dados.dbf" and "dados.idx"
                // stay a pair, for example "t123.dbf" and "t123.idx".
                if (it == radicais.end()) it = radicais.emplace(base, ReservaRadical(pasta, extensao)).first;
                destino = pasta + it->second + extensao;
            }

            QFile saida(destino);
            // Truncate replaces an existing file of that name; with CriarAquivoTMP it also reopens
            // the empty file that ReservaRadical just created.
            if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw EInOutError(QStringLiteral("Não foi possível criar o arquivo ") + destino);
            quint32 crc = 0;
            try {
                // Both methods read the entry's data to its end, which leaves the archive at the
                // next header.
                TDadosEntrada dados(leitor, tamanho);
                TSaida escrita(saida);
                if (metodo == 0)
                    CopiaArmazenado(dados, escrita);
                else
                    DescomprimePredicao(dados, escrita);
                escrita.Descarrega();
                crc = escrita.Crc();
            } catch (...) {
                saida.close();
                saida.remove(); // a half-written entry is not left behind
                throw;
            }
            saida.close();

            if (progresso) progresso->Step();
            // The two lists grow together, so equal positions belong to the same entry. A CRC
            // mismatch is told only through OnFileInfo: the file stays on disk but out of the
            // lists, and the return value remains true.
            if (crc == crcGravado) {
                if (OnFileInfo) OnFileInfo(this, curto, QString());
                FilesExtractOrigem << curto;
                FilesExtractDestino << destino;
            } else if (OnFileInfo) {
                OnFileInfo(this, nome, QStringLiteral("Crc ERROR!!!"));
            }
        }
    } catch (...) {
        finaliza();
        throw;
    }
    finaliza();
    return resultado;
}
