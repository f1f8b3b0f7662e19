/*
 * Records a sale that was lost: who reports it, for which customer and product, why and in what
 * quantity. Loading a customer plus a product, or typing a complement, satisfies PodeAbrir;
 * AbreVenda then prepares the row and Grava authenticates the user, fills in the row, checks it
 * and saves it. The methods share the data module's customer, product and sale datasets, so Grava
 * takes the keys from whatever was loaded last.
 */
#include "lookups/NVUVENPE.h"

#include "foundation/NVUFNGERUsuario.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVDVENPE.h"

namespace {

bool Editando(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

} // namespace

// The text " 123 " becomes "0000000123". Anything that is not all digits is returned exactly as
// typed, including surrounding blanks.
QString NormalizaUsuario(const QString& Usuario) {
    const QString u = Usuario.trimmed();
    if (!u.isEmpty() && EhSomenteDigitos(u)) return PreencheEsquerda(u, QLatin1Char('0'), 10);
    return Usuario;
}

// Both outputs are cleared on failure, so the caller does not keep the codes of an earlier
// customer.
bool TVendasPerdidas::SugereConsumidor(QString& Filial, QString& Codigo) {
    if (!dm_.AbreConsumidor()) {
        Filial.clear();
        Codigo.clear();
        return false;
    }
    Filial = dm_.qrDinCliente.FieldByName(QStringLiteral("VC_FILCLI"))->AsString();
    Codigo = dm_.qrDinCliente.FieldByName(QStringLiteral("VC_CODCLI"))->AsString();
    return true;
}

// Codigo is changed in place, so the caller gets back the padded form: "123" becomes three blanks
// and 123.
bool TVendasPerdidas::CarregaCliente(const QString& Filial, QString& Codigo) {
    Codigo = PreencheEsquerda(Codigo, QLatin1Char(' '), 6);
    return dm_.AbreCliente(Filial, Codigo);
}

bool TVendasPerdidas::CarregaProduto(const QString& Referencia) {
    return dm_.AbreProduto(Referencia.trimmed());
}

bool TVendasPerdidas::PodeAbrir(const QString& Complemento) const {
    return dm_.ClienteCarregado() && (dm_.ProdutoCarregado() || !Complemento.trimmed().isEmpty());
}

void TVendasPerdidas::AbreVenda() {
    dm_.AbreVendas();
    TDataSet& v = dm_.qrVendas;
    // A row already being inserted is left alone; a second Append would disturb what has been
    // entered. The starting quantity of 0 does not pass Grava, so the user has to type one.
    if (v.IsEmpty() && !Editando(v)) {
        v.Append();
        v.FieldByName(QStringLiteral("QTDPER"))->SetAsFloat(0);
    }
}

// UpdatesPending covers a row that was posted but not yet written to the database, when the
// dataset is no longer in an editing state.
bool TVendasPerdidas::TemDados() const {
    const TDataSet& v = dm_.qrVendas;
    return v.Active() && (Editando(v) || v.UpdatesPending());
}

// A null quantity is not posted, so the row stays in edit and can still be completed.
void TVendasPerdidas::PostaQuantidade() {
    TDataSet& v = dm_.qrVendas;
    if (v.Active() && Editando(v) && !v.FieldByName(QStringLiteral("QTDPER"))->IsNull()) v.Post();
}

// Works in three stages: identify the user, fill in and check the row, save. Nothing is changed in
// the row until the user is accepted.
TResultadoVendaPerdida TVendasPerdidas::Grava(const TEntradaVendaPerdida& e, TFocoVendaPerdida& Foco) {
    Foco = TFocoVendaPerdida::Nenhum;
    TDataSet& v = dm_.qrVendas;
    // nothing entered yet: there is no row to check or write
    if (!v.Active()) return TResultadoVendaPerdida::NadaInformado;
    const QString titulo = QStringLiteral("Mensagem");
    if (e.Usuario.trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Informe o usuário!"), titulo, 1);
        Foco = TFocoVendaPerdida::Usuario;
        return TResultadoVendaPerdida::Recusado;
    }
    if (e.Senha.isEmpty()) {
        Mensagem(QStringLiteral("Informe a senha!"), titulo, 1);
        Foco = TFocoVendaPerdida::Senha;
        return TResultadoVendaPerdida::Recusado;
    }
    QString filusu, codusu, permissoes;
    // The branch and code returned here identify the reporter and go to FILVDD and CODVDD below.
    if (!AutenticaUsuario(NormalizaUsuario(e.Usuario), e.Senha, filusu, codusu, permissoes)) {
        Mensagem(QStringLiteral("Usuário ou senha não conferem!"), titulo, 1);
        Foco = TFocoVendaPerdida::Senha;
        return TResultadoVendaPerdida::Recusado;
    }

    // Fields can be assigned only in an editing state. PostaQuantidade may have posted the row,
    // which then needs Edit; an empty set needs a new row.
    if (!Editando(v)) {
        if (v.IsEmpty())
            v.Append();
        else
            v.Edit();
    }
    const auto campo = [&v](const char* nome) { return v.FieldByName(QLatin1String(nome)); };
    const QString complemento = e.Complemento.trimmed();
    // A blank text is stored as null, not as an empty or blank string; the reason code below
    // follows the same rule, and its check relies on it.
    campo("COMPLE")->SetValue(complemento.isEmpty() ? QVariant() : QVariant(complemento));
    campo("CODFIL")->SetAsString(e.FilialAtual);
    const bool produto = dm_.ProdutoCarregado();
    if (produto)
        for (const char* nome : {"FILMAT", "CODMAT", "CODCOR", "CODTAM"})
            campo(nome)->SetValue(dm_.qrDinProduto.FieldByName(QLatin1String(nome))->Value());
    campo("CODVPE")->SetValue(e.Motivo.trimmed().isEmpty() ? QVariant() : QVariant(e.Motivo.trimmed()));
    if (dm_.ClienteCarregado()) {
        campo("FILCLI")->SetValue(dm_.qrDinCliente.FieldByName(QStringLiteral("FILCLI"))->Value());
        campo("CODCLI")->SetValue(dm_.qrDinCliente.FieldByName(QStringLiteral("CODCLI"))->Value());
    }
    campo("FILVDD")->SetAsString(filusu);
    campo("CODVDD")->SetAsString(codusu);
    campo("DATVPE")->SetAsDateTime(QDateTime(e.Hoje, QTime(0, 0)));

    QString mensagens;
    // Collects every missing item into one message. Items without a control of their own pass
    // Nenhum and leave the focus unchanged: with reason and business unit both missing, the focus
    // ends on the business unit.
    const auto falta = [&mensagens, &Foco](bool condicao, const QString& texto, TFocoVendaPerdida foco) {
        if (!condicao) return;
        mensagens += texto + QStringLiteral("\r\n");
        if (foco != TFocoVendaPerdida::Nenhum) Foco = foco; // the last field asked for keeps the focus
    };
    falta(campo("CODVPE")->IsNull(), QStringLiteral("Informe um motivo para a não efetivação desta compra"),
          TFocoVendaPerdida::Motivo);
    falta(!produto && complemento.isEmpty(),
          QStringLiteral("Informe um produto ou informe um produto não existente no cadastro (complemento)."),
          TFocoVendaPerdida::Nenhum);
    falta(campo("FILCLI")->IsNull(), QStringLiteral("Informe um cliente."), TFocoVendaPerdida::Nenhum);
    falta(campo("FILVDD")->IsNull() || filusu.isEmpty(), QStringLiteral("Informe um usuário."),
          TFocoVendaPerdida::Nenhum);
    // Written as a negation so that zero, negative values and NaN are all refused.
    falta(!(campo("QTDPER")->AsFloat() > 0), QStringLiteral("Informe uma quantidade perdida."),
          TFocoVendaPerdida::Nenhum);
    falta(campo("CODCTR")->IsNull(), QStringLiteral("Informe a unidade de negócios."),
          TFocoVendaPerdida::UnidadeNegocio);
    // The row stays in edit with its values, so the next attempt continues on it instead of
    // appending another.
    if (!mensagens.isEmpty()) {
        Mensagem(mensagens, QStringLiteral("Aviso"), 1);
        return TResultadoVendaPerdida::Incompleto;
    }

    try {
        dm_.Grava();
    } catch (const EAbort&) {
        // A deliberate abort goes on to the caller without an error message.
        throw;
    } catch (const std::exception& ex) {
        // rolled back: the row stays for another try
        Mensagem(QString::fromUtf8(ex.what()), QStringLiteral("Erro"), 0);
        // Puts the kept row back into edit so the user can correct it and press OK again.
        if (!v.IsEmpty() && !Editando(v)) v.Edit();
        return TResultadoVendaPerdida::Falhou;
    }
    return TResultadoVendaPerdida::Gravado;
}
