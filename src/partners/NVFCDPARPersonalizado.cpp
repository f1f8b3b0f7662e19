// The custom pages of the partner form: the installation's own fields of the partner and of its
// addresses in record panels, and the characterisation editors of both, shown when the
// catalogue has something for them and loaded when their page is first shown.
#include "foundation/NVFRVIEW.h"
#include "foundation/NVUFNGERDicionario.h"
#include "foundation/NVUMensagens.h"
#include "partners/NVFCDPAR.h"
#include "partners/NVFCaraterizacao.h"
#include "partners/NVUCaracterizacao.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"

#include <QLineEdit>
#include <QTabWidget>

// The load calls this twice over the form's life: with SoLayout true it settles which inner tabs
// exist, with SoLayout false it fills the characterisation editor and leaves the tabs alone. Both
// passes set up the field panel again when ClienteTP is open. Each half has its own try, so a
// failure in the custom fields does not stop the characterisation, and the other way round.
void TfrmParceiro::ConfiguraPersonalizado(bool SoLayout) {
    const bool farmacia = Sessao && Sessao->UsaFarmacia;
    bool campos = false, caracterizacao = false;
    // the pages that cannot be configured stay as they are
    try {
        // The key columns are passed so that they do not count as custom fields; an empty result
        // means the installation added none. The flag is set before the panel is built, so a
        // closed ClienteTP still lets the tab appear.
        campos = !ColunasPersonalizadas(dm_->Conexao(), QStringLiteral("TP_CLI"),
                                        {QStringLiteral("FILCLI"), QStringLiteral("CODCLI")})
                      .isEmpty();
        if (campos && dm_->ClienteTP.Active())
            ConfiguraPainelCampos(QStringLiteral("PCLI"), RecViewCliente, &dm_->ClienteTP,
                                  QStringLiteral("FILCLI,CODCLI,"));
    } catch (const std::exception&) {
    }
    try {
        caracterizacao = frCaracterizacaoCliente->Dados.TemAtributos(QLatin1Char('C'));
        // Kept in the form because ConfereCaracterizacao and GravaCaracterizacao later decide by
        // it whether this editor takes part in the save.
        CaracterizacaoClienteUsada = caracterizacao;
        if (!SoLayout && caracterizacao && ClientesAberto()) {
            frCaracterizacaoCliente->CarregaCliente(
                dm_->Clientes.FieldByName(QStringLiteral("FILCLI"))->AsString(),
                dm_->Clientes.FieldByName(QStringLiteral("CODCLI"))->AsString());
            // Set after the load has returned: if CarregaCliente throws, this line is not reached
            // and the flag is not raised for an editor without its data.
            CamposPersonalizadosCarregados = true;
        }
    } catch (const std::exception&) {
    }
    if (!SoLayout) return;
    // Titles and pages run in parallel: index 0 is the pharmacy page, 1 the custom fields, 2 the
    // characterisation. An empty title hides the tab of the same index.
    const QStringList titulos = TitulosPaginasPersonalizadas(farmacia, campos, caracterizacao);
    const QWidget* paginas[] = {tsFarmacia, tsCampos, tsCaracterizacao};
    for (int i = 0; i < 3; ++i) {
        const int indice = pc_Personalizado->indexOf(const_cast<QWidget*>(paginas[i]));
        pc_Personalizado->setTabVisible(indice, !titulos[i].isEmpty());
        if (!titulos[i].isEmpty()) pc_Personalizado->setTabText(indice, titulos[i]);
    }
    Fichario->setTabVisible(Fichario->indexOf(Personalizado), farmacia || campos || caracterizacao);
}

// Unlike the partner's version, this one updates the visibility of its panel, editor and tab in
// both modes; SoLayout only holds back the loading of values at the end.
void TfrmParceiro::ConfiguraPersonalizadoEndereco(bool SoLayout) {
    // without columns beyond its key the address panel has nothing to show
    bool campos = false;
    try {
        campos = !ColunasPersonalizadas(dm_->Conexao(), QStringLiteral("TP_END"),
                                        {QStringLiteral("FILCLI"), QStringLiteral("CODCLI"),
                                         QStringLiteral("CODFIL"), QStringLiteral("NUMEND")})
                      .isEmpty();
        if (campos && dm_->EnderecoTP.Active())
            ConfiguraPainelCampos(QStringLiteral("PEND"), RecViewEnd, &dm_->EnderecoTP,
                                  QStringLiteral("FILCLI,CODCLI,CODFIL,NUMEND,"));
    } catch (const std::exception&) {
    }
    RecViewEnd->setVisible(campos);
    bool caracterizacao = false;
    try {
        caracterizacao = frCaracterizacaoEndereco->Dados.TemAtributos(QLatin1Char('E'));
    } catch (const std::exception&) {
    }
    CaracterizacaoEnderecoUsada = caracterizacao;
    frCaracterizacaoEndereco->setVisible(caracterizacao);
    FicharioEnd->setTabVisible(FicharioEnd->indexOf(tsPersonalizadoEnd), campos || caracterizacao);
    TQuery& e = dm_->Enderecos;
    // Loading needs a current address row, since the four key values are read from it; with the
    // query closed or empty the loaded flag is left as it was.
    if (SoLayout || !caracterizacao || !e.Active() || e.IsEmpty()) return;
    frCaracterizacaoEndereco->CarregaEndereco(e.FieldByName(QStringLiteral("FILCLI"))->AsString(),
                                              e.FieldByName(QStringLiteral("CODCLI"))->AsString(),
                                              e.FieldByName(QStringLiteral("CODFIL"))->AsString(),
                                              e.FieldByName(QStringLiteral("NUMEND"))->AsInteger());
    CamposPersonalizadosEnderecoCarregados = true;
}

// Narrows EnderecoTP to the address current in Enderecos. For CODFIL 01 and NUMEND 3 the filter
// reads CODFIL = '01' AND NUMEND = 3. With either key part blank it returns early and the previous
// filter stays in force.
void TfrmParceiro::FiltraEnderecoTP() {
    TQuery& e = dm_->Enderecos;
    TQuery& tp = dm_->EnderecoTP;
    if (!e.Active() || e.IsEmpty() || !tp.Active()) return;
    const QString codfil = e.FieldByName(QStringLiteral("CODFIL"))->AsString();
    const QString numend = e.FieldByName(QStringLiteral("NUMEND"))->AsString();
    if (codfil.trimmed().isEmpty() || numend.trimmed().isEmpty()) return;
    const QString filtro = QStringLiteral("CODFIL = ") + QuotedStr(codfil) +
                           QStringLiteral(" AND NUMEND = ") + QString::number(numend.toInt());
    // The text is assigned only when it differs, so returning to the page on the same address does
    // not set it again; filtering is switched on in either case.
    if (tp.Filter() != filtro) tp.SetFilter(filtro);
    tp.SetFiltered(true);
}

void TfrmParceiro::FicharioEndChange() {
    // Nothing is loaded while the form is only browsing. The filter comes first, so the panel is
    // configured over the row of the current address rather than another one.
    if (!FEmEdicao || FicharioEnd->currentWidget() != tsPersonalizadoEnd) return;
    FiltraEnderecoTP();
    ConfiguraPersonalizadoEndereco(false);
}

// Goes through the partner's editor and then the address's, stopping at the first with missing
// mandatory attributes, so the user sees one message at a time. An editor that is not in use or
// not loaded is skipped, as it holds no values to judge.
bool TfrmParceiro::ConfereCaracterizacao() {
    const struct {
        bool emUso;
        TfrmCaraterizacaoCadastro* editor;
        QWidget* aba;
        QTabWidget* paginas;
        QWidget* pagina;
    } editores[] = {{CaracterizacaoClienteUsada && CamposPersonalizadosCarregados, frCaracterizacaoCliente,
                     Personalizado, pc_Personalizado, tsCaracterizacao},
                    {CaracterizacaoEnderecoUsada && CamposPersonalizadosEnderecoCarregados,
                     frCaracterizacaoEndereco, Ficha2, FicharioEnd, tsPersonalizadoEnd}};
    for (const auto& e : editores) {
        if (!e.emUso) continue;
        const QString faltas = e.editor->VerificaObrigatorios();
        if (faltas.isEmpty()) continue;
        // The outer tab is selected before the inner one, so the page with the missing attributes
        // is already in view behind the message.
        Fichario->setCurrentWidget(e.aba);
        e.paginas->setCurrentWidget(e.pagina);
        Mensagem(faltas, QStringLiteral("Aviso"), 1);
        return false;
    }
    return true;
}

// Uses the same two conditions as ConfereCaracterizacao, so exactly the editors checked there are
// written here. Without the loaded flag, an editor that was never filled would be saved as if it
// held the record's values. No mandatory attribute is tested at this point.
void TfrmParceiro::GravaCaracterizacao() {
    if (CaracterizacaoClienteUsada && CamposPersonalizadosCarregados)
        frCaracterizacaoCliente->GravaCaracterizacao();
    if (CaracterizacaoEnderecoUsada && CamposPersonalizadosEnderecoCarregados)
        frCaracterizacaoEndereco->GravaCaracterizacao();
}
