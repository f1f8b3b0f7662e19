/*
 * Computes what the credit pages show and keeps EDICRE, the flag that tells a limit set by hand
 * ("T") from one taken from the score ("F"). CarregaCreditScore fills the score page in steps:
 * points through LinhasPontos and MontaPontos, then suggestions, then the debt through Divida.
 * MarcaManual and LimiteDeixado set the flag on the row in Clientes, without posting it. The free
 * functions at the end work on the database instead: CreditoManualGravado reads the stored flag,
 * and AtualizaLimiteCreditScore writes the score's limits unless told that the credit is manual.
 */
#include "partners/NVUCreditoParceiro.h"

#include "foundation/NVUMensagens.h"
#include "partners/NVUCamposParceiro.h"
#include "partners/NVURegrasParceiro.h"
#include "platform/SysUtils.h"

#include <cmath>

using namespace CamposParceiro;

namespace {

// Compared with the group's text as it comes from the points rows; a different spelling there
// would make the total appear.
const QString HistoricoCompras = QStringLiteral("Histórico compras na empresa");

} // namespace

// A small negative such as -0.004 rounds to "-0.00", which is turned into "0.00" before the
// separator is replaced.
QString FormataValorCredito(double Valor) {
    QString texto = QString::number(Valor, 'f', 2);
    if (texto == QLatin1String("-0.00")) texto = QStringLiteral("0.00");
    return texto.replace(QLatin1Char('.'), BR::DecimalSeparator);
}

// A blank gives nullopt and not 0, so that Disponivel can leave its cell without a result instead
// of computing with a zero nobody entered.
std::optional<double> LeValorCredito(const QString& Texto) {
    double valor = 0;
    if (Texto.trimmed().isEmpty() || !TryStrToFloat(Texto.trimmed(), valor)) return std::nullopt;
    return valor;
}

// Relies on the order of the rows: an item belongs to the last header before it. The rows "A"
// (level 0), "B" with 10 and "C" with 5 give the group "A (15)" with the items "B (10)" and "C
// (5)". Points on a header row itself are not counted.
std::vector<TGrupoPontos> MontaPontos(const std::vector<TLinhaPontos>& Linhas) {
    std::vector<TGrupoPontos> grupos;
    for (const TLinhaPontos& l : Linhas) {
        if (l.NIVEL == 0) {
            grupos.push_back({l.DESCRI, 0, {}});
            continue;
        }
        if (grupos.empty()) continue;
        TGrupoPontos& g = grupos.back();
        g.Itens << l.DESCRI + QStringLiteral(" (") + QString::number(l.PONTOS) + QLatin1Char(')');
        g.Total += l.PONTOS;
    }
    // Totals are known only after the last row, so the texts are completed here. The purchase
    // history keeps its sum in Total but not in its text.
    for (TGrupoPontos& g : grupos)
        if (g.Texto.trimmed() != HistoricoCompras)
            g.Texto += QStringLiteral(" (") + QString::number(g.Total) + QLatin1Char(')');
    return grupos;
}

// With Codigo0 the enabled state is not decided (Altera false) and only Permissao1 counts.
// Otherwise Habilita needs Permissao378, PodeAlterar and no SomaLimites.
TEstadoLimiteCredito RegraLimiteCredito(bool Codigo0, bool Permissao378, bool SomaLimites, bool PodeAlterar,
                                        bool Permissao1) {
    TEstadoLimiteCredito e;
    if (!Codigo0) {
        e.Altera = true;
        e.Habilita = Permissao378 && !SomaLimites && PodeAlterar;
        e.Desabilitado = !e.Habilita;
    }
    // Changes the painting alone: Habilita may be true together with Desabilitado.
    if (!Permissao1) e.Desabilitado = true;
    return e;
}

// The rows are copied out so that the query can be closed. ORDER BY ORDEM is needed by
// MontaPontos, which attaches items to the header they follow.
std::vector<TLinhaPontos> TCreditoParceiro::LinhasPontos(const QString& FILCLI, const QString& CODCLI) {
    TQuery& q = dm_.qrDin_Pontos;
    q.Close();
    q.SQL.SetText(QStringLiteral("SELECT * FROM TV_CRE_PON\n"
                                 " WHERE FILCLI = :FILCLI\n"
                                 "   AND CODCLI = :CODCLI\n"
                                 " ORDER BY ORDEM"));
    q.ParamByName(QStringLiteral("FILCLI"))->SetAsString(FILCLI);
    q.ParamByName(QStringLiteral("CODCLI"))->SetAsString(CODCLI);
    q.Open();
    std::vector<TLinhaPontos> linhas;
    for (q.First(); !q.Eof(); q.Next())
        linhas.push_back({Campo(q, "NIVEL")->AsInteger(), Campo(q, "DESCRI")->AsString(),
                          Campo(q, "PONTOS")->AsInteger()});
    q.Close();
    return linhas;
}

double TCreditoParceiro::Divida(const QString& NUMDOC) {
    TQuery& q = dm_.qrDin_Funcoes;
    q.Close();
    q.SQL.SetText(QStringLiteral("SELECT DIVIDA FROM TV_RES_001 WHERE NUMDOC = :NUMDOC"));
    q.ParamByName(QStringLiteral("NUMDOC"))->SetAsString(NUMDOC);
    q.Open();
    const double divida = q.IsEmpty() ? 0 : Campo(q, "DIVIDA")->AsFloat();
    q.Close();
    return divida;
}

// Without a loaded natural person or with the score off, the page comes back empty and the row is
// untouched. Past those checks, showing the page may itself put the partner in edit, when EDICRE
// is null.
TCreditScore TCreditoParceiro::CarregaCreditScore(bool UsaCreditScore) {
    TCreditScore tela;
    TQuery& cli = dm_.Clientes;
    if (!cli.Active() || cli.IsEmpty()) return tela;
    const QString filcli = Campo(cli, "FILCLI")->AsString();
    const QString codcli = CodigoParceiro(Campo(cli, "CODCLI")->AsString());
    if (Campo(cli, "FLGTIP")->AsInteger() != 0 || !UsaCreditScore) return tela;
    if (Campo(cli, "EDICRE")->IsNull()) {
        Edita(cli);
        Campo(cli, "EDICRE")->SetAsString(QStringLiteral("F"));
    }
    const std::vector<TLinhaPontos> linhas = LinhasPontos(filcli, codcli);
    // Missing points are told but do not stop the page: suggestions and debt are still loaded.
    if (linhas.empty())
        Mensagem(QStringLiteral("Não há dados de Pontos para este Parceiro"), QStringLiteral("Erro"), 0);
    tela.Grupos = MontaPontos(linhas);

    TQuery& sug = dm_.qrSugestoes;
    sug.Close();
    sug.ParamByName(QStringLiteral("FILCLI"))->SetAsString(filcli);
    sug.ParamByName(QStringLiteral("CODCLI"))->SetAsString(codcli);
    sug.Open();
    if (!sug.IsEmpty()) tela.Sugestoes = Campo(sug, "VALORES")->AsString();
    sug.Close();

    const QString numdoc = Campo(cli, "NUMDOC")->AsString();
    // Points and suggestions already read are returned; Comprometido stays empty, and from an
    // empty cell Disponivel gives no result.
    if (numdoc.trimmed().isEmpty()) {
        Mensagem(QStringLiteral("O campo CPF deve ser preenchido."), QStringLiteral("Erro"), 0);
        return tela;
    }
    tela.Divida = Divida(numdoc);
    tela.Comprometido = FormataValorCredito(tela.Divida);
    return tela;
}

// TextoMaximo is only tested for blank; the amount itself is ValorCampo. 1000 with "250,50"
// committed gives "749,50", and 200 with "350,00" gives "-150,00": a negative result is not cut to
// zero.
std::optional<QString> TCreditoParceiro::Disponivel(const QString& TextoMaximo,
                                                    const QString& TextoComprometido, double ValorCampo) {
    if (TextoMaximo.trimmed().isEmpty() || TextoComprometido.trimmed().isEmpty()) return std::nullopt;
    const std::optional<double> comprometido = LeValorCredito(TextoComprometido);
    if (!comprometido) return std::nullopt;
    return FormataValorCredito(ValorCampo - *comprometido);
}

// Does not start an edit itself: when the row is not being edited, nothing is marked and the
// result is false.
bool TCreditoParceiro::MarcaManual(bool EditorHabilitado, bool UsaCreditScore) {
    TQuery& cli = dm_.Clientes;
    if (!EmEdicao(cli) || !EditorHabilitado || !UsaCreditScore) return false;
    Campo(cli, "EDICRE")->SetAsString(QStringLiteral("T"));
    return true;
}

void TCreditoParceiro::LimiteDeixado(bool Valor1Habilitado, bool EdicreHabilitado) {
    TQuery& cli = dm_.Clientes;
    if (!cli.Active() || cli.IsEmpty()) return;
    const auto marca = [&] {
        if (EdicreHabilitado) Campo(cli, "EDICRE")->SetAsString(QStringLiteral("T"));
    };
    // A new partner has no earlier limit to compare with, so leaving the enabled field is enough
    // to mark it.
    if (cli.State() == TDataSetState::dsInsert && Valor1Habilitado) {
        marca();
        return;
    }
    TField* valor1 = Campo(cli, "VALOR1");
    const QVariant antigo = valor1->OldValue();
    // Null and 0 count as different, so a limit of 0 entered where there was none is a change. Two
    // numbers are compared with a tolerance, because they are floating point.
    const bool alterado = antigo.isNull() != valor1->IsNull() ||
                          (!valor1->IsNull() && std::abs(antigo.toDouble() - valor1->AsFloat()) > 1e-9);
    if (!alterado || !Valor1Habilitado) return;
    Edita(cli);
    marca();
}

void TCreditoParceiro::NormalizaSPC() {
    TQuery& spc = dm_.SPC;
    if (!spc.Active() || spc.IsEmpty()) return;
    // Edit starts only when a flag has to be replaced, so showing a page whose flags are all
    // accepted leaves the row as it was.
    const auto normaliza = [&](const char* c, const QStringList& aceitos) {
        TField* f = Campo(spc, c);
        if (aceitos.contains(f->AsString())) return;
        Edita(spc);
        f->SetAsString(QStringLiteral("F"));
    };
    // The one flag with a third accepted value, "E", which the common list below would turn into
    // "F".
    normaliza("TEM_TC", {QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("E")});
    for (const char* c : {"TEM_CC", "CARLOJ", "TEMAUT", "CONSPC", "CON_LR", "CON_LT", "CON_TC"})
        normaliza(c, {QStringLiteral("T"), QStringLiteral("F")});
}

double ValorCreditScore(TdmParceiro& dm, const QString& FILCLI, const QString& CODCLI, const QString& Tipo) {
    const auto q =
        AbreConsulta(dm.Conexao(),
                     {QStringLiteral("SELECT CREDITSCORE_PONTOS(:FILCLI, :CODCLI, :TIPO) AS VALOR"),
                      QStringLiteral("  FROM DUAL")},
                     {{QStringLiteral("FILCLI"), FILCLI},
                      {QStringLiteral("CODCLI"), CODCLI},
                      {QStringLiteral("TIPO"), Tipo}});
    // No row, null, negative and NaN all become 0, so callers get a number they can store
    // directly.
    if (q->IsEmpty() || Campo(*q, "VALOR")->IsNull()) return 0;
    const double valor = Campo(*q, "VALOR")->AsFloat();
    return valor < 0 || std::isnan(valor) ? 0 : valor;
}

// Both values are read before Manual is tested, but a manual credit ends without an update.
// Otherwise LIMMAX goes to VALOR1 and PREMAX to VALOR2, and a score that gives no value stores 0
// over the earlier limit. The commit is left to the caller.
void AtualizaLimiteCreditScore(TdmParceiro& dm, const QString& FILCLI, const QString& CODCLI, bool Manual) {
    const double premax = ValorCreditScore(dm, FILCLI, CODCLI, QStringLiteral("PREMAX"));
    const double limmax = ValorCreditScore(dm, FILCLI, CODCLI, QStringLiteral("LIMMAX"));
    if (Manual) return;
    TQuery& q = dm.qrAtuValor1;
    q.ParamByName(QStringLiteral("VALOR1"))->SetAsFloat(limmax);
    q.ParamByName(QStringLiteral("VALOR2"))->SetAsFloat(premax);
    q.ParamByName(QStringLiteral("FILCLI"))->SetAsString(FILCLI);
    q.ParamByName(QStringLiteral("CODCLI"))->SetAsString(CODCLI);
    q.ExecSQL();
}

// Asks the table and not dm.Clientes, so a flag changed on the screen but not yet written does not
// count.
bool CreditoManualGravado(TdmParceiro& dm, const QString& FILCLI, const QString& CODCLI) {
    const auto q = AbreConsulta(
        dm.Conexao(),
        {QStringLiteral("SELECT EDICRE FROM TT_CLI WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI")},
        {{QStringLiteral("FILCLI"), FILCLI}, {QStringLiteral("CODCLI"), CODCLI}});
    return !q->IsEmpty() && Campo(*q, "EDICRE")->AsString() == QLatin1String("T");
}
