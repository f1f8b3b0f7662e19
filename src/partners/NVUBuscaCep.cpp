/*
 * Searches the postal base and copies the chosen street into an address data set. BuscaEndereco
 * picks the page from what the address already holds, then either runs Pesquisa directly or hands
 * over to the MostraDialogo callback. Both ways leave the answer as the current row of the
 * Endereco query, from which the fields are written. The filters are public members that stay set
 * between runs, and the Confere methods test them without running a search.
 */
#include "partners/NVUBuscaCep.h"

#include "platform/Dialogs.h"

namespace {

// The text ends inside the last join's ON condition. The address search therefore continues it
// with AND, while the postal-code search opens a WHERE.
const char* const Base = "SELECT LOG.TIPLOG, MUN.NOMCID, LOG.NOMLOG, BAI.NOMBAI, LOG.CODCEP, LOG.COMPLE\n"
                         "  FROM TT_BAI BAI INNER JOIN TT_LOG LOG ON BAI.CODBAI = LOG.CODBAI\n"
                         "                  INNER JOIN TT_MUN MUN ON MUN.CODIGO = BAI.CODMUN";
const char* const Ordem = "   ORDER BY MUN.NOMCID, LOG.NOMLOG, LOG.CODCEP";

void Aviso(const QString& texto) {
    Dialogs().MessageDlg(texto, QString(), TMsgDlgType::mtInformation, mbOK);
}

} // namespace

// The two strings run in parallel: a letter found at one position of the first is replaced by the
// letter at the same position of the second, so they must keep equal length and order. "São João"
// becomes "Sao Joao"; a character not listed stays as it is.
QString RemoveAcentos(const QString& Texto) {
    static const QString com = QStringLiteral("áàãâäÁÀÃÂÄéèêëÉÈÊËíìîïÍÌÎÏóòôõöÓÒÔÕÖúùûüÚÙÛÜçÇ");
    static const QString sem = QStringLiteral("aaaaaAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcC");
    QString r = Texto;
    for (QChar& c : r) {
        const qsizetype i = com.indexOf(c);
        if (i >= 0) c = sem.at(i);
    }
    return r;
}

// "São" becomes "%Sao%". Only the typed side loses its accents here; the column side goes through
// TiraAcento in the SQL.
QString TBuscaEndereco::Padrao(const QString& Texto) {
    return QLatin1Char('%') + RemoveAcentos(Texto) + QLatin1Char('%');
}

QString JuntaComplemento(const QString& Atual, const QString& DoLogradouro) {
    if (Atual.trimmed().isEmpty()) return DoLogradouro.trimmed();
    // The test is case-sensitive. With "CASA 2" typed and "ATÉ 500" from the street the result is
    // "CASA 2 ATÉ 500"; choosing the same street again would then not find the longer text inside
    // "ATÉ 500".
    if (DoLogradouro.contains(Atual)) return Atual;
    return (Atual + QLatin1Char(' ') + DoLogradouro).trimmed();
}

TBuscaEndereco::TBuscaEndereco(TCustomConnection* Db) : db_(Db) {
    Endereco.Name = QStringLiteral("Endereco");
    Endereco.SetConnection(Db);
    EstadoLista.Name = QStringLiteral("Estado");
    EstadoLista.SetConnection(Db);
    EstadoLista.SQL.SetText(QStringLiteral("SELECT ESTADO, NOMEST FROM TD_EST ORDER BY ESTADO"));
    CidadeLista.Name = QStringLiteral("Cidade");
    CidadeLista.SetConnection(Db);
    CidadeLista.SQL.SetText(QStringLiteral("SELECT SIGEST, NOMCID, CODIGO FROM TT_MUN\n"
                                           " WHERE SIGEST = :UF\n"
                                           " ORDER BY SIGEST, NOMCID"));
}

// The city is cleared because its code belongs to the state left behind. The list is closed before
// its parameter changes and reopened to fetch the new state's rows.
void TBuscaEndereco::EscolheEstado(const QString& UF) {
    Estado = UF;
    Cidade.clear();
    CidadeLista.Close();
    CidadeLista.ParamByName(QStringLiteral("UF"))->SetAsString(UF);
    CidadeLista.Open();
}

// The state is tested before the city, so with both blank only the state is reported. Campo
// receives the name of the control at fault and is left untouched when nothing is missing.
QString TBuscaEndereco::ConfereBuscaPorEndereco(QString* Campo) const {
    const auto falta = [&](const char* campo, const char* texto) {
        if (Campo) *Campo = QString::fromLatin1(campo);
        return QString::fromUtf8(texto);
    };
    if (Estado.trimmed().isEmpty()) return falta("cbEstado", "É necessário informar o Estado!");
    if (Cidade.trimmed().isEmpty()) return falta("cbCidade", "É necessário informar a Cidade!");
    return QString();
}

QString TBuscaEndereco::ConfereBuscaPorCep(QString* Campo) const {
    const auto falta = [&](const char* campo, const char* texto) {
        if (Campo) *Campo = QString::fromLatin1(campo);
        return QString::fromUtf8(texto);
    };
    const QString cep = Cep.trimmed();
    if (cep.isEmpty()) return falta("edCep", "É necessário informar o Cep!");
    if (cep.size() != 5) return falta("edCep", "Informe cinco dígitos para o Cep!");
    // The street code may be left blank, which makes Pesquisa search by the five-digit prefix;
    // when given it must have three characters.
    const QString codlog = CodLog.trimmed();
    if (!codlog.isEmpty() && codlog.size() != 3)
        return falta("edCodLog", "Informe três dígitos para o Logradouro!");
    return QString();
}

// Builds the SQL and its values side by side, so that a parameter is bound only when its condition
// was added. The filters are taken as they stand; the Confere methods are not called from here.
void TBuscaEndereco::Pesquisa(TForma Forma) {
    QStringList sql{QString::fromLatin1(Base)};
    TValoresSQL valores;
    if (Forma == PorEndereco) {
        sql << QStringLiteral("   AND CAST(BAI.CODMUN AS VARCHAR(7)) = :CIDADE");
        valores.push_back({QStringLiteral("CIDADE"), Cidade.trimmed()});
        // street and neighbourhood compared without accents on both sides
        if (!EnderecoContem.trimmed().isEmpty()) {
            // The parentheses keep the OR between street and complement from escaping the city
            // condition.
            sql << QStringLiteral("   AND (TiraAcento(LOG.NOMLOG) LIKE :ENDERECO")
                << QStringLiteral("    OR  TiraAcento(LOG.COMPLE) LIKE :COMPLEMENTO)");
            valores.push_back({QStringLiteral("ENDERECO"), Padrao(EnderecoContem.trimmed())});
            valores.push_back({QStringLiteral("COMPLEMENTO"), Padrao(EnderecoContem.trimmed())});
        }
        if (!BairroContem.trimmed().isEmpty()) {
            sql << QStringLiteral("   AND TiraAcento(BAI.NOMBAI) LIKE :BAIRRO");
            valores.push_back({QStringLiteral("BAIRRO"), Padrao(BairroContem.trimmed())});
        }
    } else if (!CodLog.trimmed().isEmpty()) {
        sql << QStringLiteral(" WHERE LOG.CODCEP = :CEP");
        // "01310" and "100" are joined into "01310100" for an exact match; without the street code
        // the branch below searches "01310%".
        valores.push_back({QStringLiteral("CEP"), Cep.trimmed() + CodLog.trimmed()});
    } else {
        sql << QStringLiteral(" WHERE LOG.CODCEP LIKE :CEP");
        valores.push_back({QStringLiteral("CEP"), Cep.trimmed() + QLatin1Char('%')});
    }
    sql << QString::fromLatin1(Ordem);
    Endereco.Close();
    Endereco.SQL.SetText(sql.join(QLatin1Char('\n')));
    for (const auto& [nome, valor] : valores)
        Endereco.ParamByName(nome)->SetAsString(valor.toString());
    Endereco.Open();
}

bool TBuscaEndereco::BuscaEndereco(const TEnderecoBusca& e, bool Preenche, bool AvisaNaoEncontrado,
                                   bool Mostra) {
    // Counts as cancelled when the dialog is not wanted, when no callback is set or when the user
    // closes it without choosing.
    const auto dialogo = [&] { return Mostra && MostraDialogo && MostraDialogo(); };
    if (!e.Cep.trimmed().isEmpty()) {
        Pagina = PorCep;
        Cep = e.Cep.trimmed();
        CodLog = e.CodLog.trimmed();
        EnderecoCep = e.Endereco.trimmed();
        BairroCep = e.Bairro.trimmed();
        // A complete postal code is searched at once, without the dialog even when Mostra is true.
        if (!CodLog.isEmpty())
            Pesquisa(PorCep);
        else if (!dialogo())
            return true;
    } else {
        if (!Mostra) return true;
        Pagina = PorEndereco;
        EnderecoContem = e.Endereco.trimmed();
        if (!dialogo()) return true;
    }
    if (!Endereco.Active() || Endereco.IsEmpty()) {
        if (AvisaNaoEncontrado) Aviso(QStringLiteral("Endereço/Cep não encontrado!"));
        return false;
    }
    if (Preenche && e.DataSet) {
        TDataSet& ds = *e.DataSet;
        // Only a browsing row is put into edit; a row already being edited or inserted keeps its
        // state. Nothing is posted here, so that stays with the caller.
        if (ds.State() == TDataSetState::dsBrowse) ds.Edit();
        const QString codcep = Endereco.FieldByName(QStringLiteral("CODCEP"))->AsString();
        const auto escreve = [&](const QString& campo, const QString& valor) {
            if (!campo.isEmpty()) ds.FieldByName(campo)->SetAsString(valor);
        };
        // "01310100" is split into "01310" and "100". A shorter prefix is filled with zeros on the
        // left, so "1310" is written as "01310".
        escreve(e.CampoCep, codcep.left(5).trimmed().rightJustified(5, QLatin1Char('0')));
        escreve(e.CampoCodLog, codcep.mid(5, 3));
        escreve(e.CampoEndereco, Endereco.FieldByName(QStringLiteral("NOMLOG"))->AsString());
        escreve(e.CampoComplemento,
                JuntaComplemento(e.Complemento, Endereco.FieldByName(QStringLiteral("COMPLE"))->AsString()));
        escreve(e.CampoBairro, Endereco.FieldByName(QStringLiteral("NOMBAI"))->AsString());
    }
    return true;
}
