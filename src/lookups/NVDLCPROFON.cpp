/*
 * Runs the phonetic product search. Pesquisa hands the typed text to a server function, lists the
 * grades of the products it returns and reports failures to the user itself, so a caller only
 * needs the boolean. CFG and Marca receive their statements here but are not opened by these
 * methods.
 */
#include "lookups/NVDLCPROFON.h"

#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVULookup.h"

TdmAchaProFon* dmAchaProFon = nullptr;

TdmAchaProFon::TdmAchaProFon(TCustomConnection* Db) : db_(Db) {
    qrDin_Produto.Name = QStringLiteral("qrDin_Produto");
    CFG.Name = QStringLiteral("CFG");
    CFG.SQL.Assign(
        QStringList{QStringLiteral("select Class1, class2, class3, class4 "), QStringLiteral("from tt_cfg")});
    Marca.Name = QStringLiteral("Marca");
    Marca.SQL.Assign(
        QStringList{QStringLiteral("SELECT NOMCLI FROM TV_MAR WHERE FILCLI = :FILMAR AND CODCLI = :CODMAR")});
}

TCustomConnection* TdmAchaProFon::Conexao() const {
    return ConexaoBDE(db_);
}

bool TdmAchaProFon::Pesquisa(const QString& Texto) {
    // Trimming serves only this test: a text of three blanks is refused, while an accepted text is
    // later bound exactly as typed. A refusal comes before Close, so the earlier result stays on
    // screen.
    if (Texto.trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Preencha pelo menos uma das condições ao lado antes de iniciar a pesquisa"),
                 QStringLiteral("Erro"), 0);
        return false;
    }
    // the words go to the word function as a value: spelling ignored (1), numbers joined (0)
    qrDin_Produto.Close();
    // Oracle reads a function's rows through table (...), while the other branch names the
    // function directly in FROM. The text is therefore rebuilt on each search for the database in
    // use, and the parameter is bound after it.
    qrDin_Produto.SQL.Assign(QStringList{
        QStringLiteral("select FILMAT,CODMAT, REFPRO, DESMAT, ESPMAT, NOMDIV, NOMSUB from tv_ipr"),
        QStringLiteral(" where (filmat,codmat) in"),
        ObtemTipoBanco() == TTipoBanco::tbOracle
            ? QStringLiteral("(select filmat,codmat from table (produtos_nomes(1,:PALAVRAS, 0)))")
            : QStringLiteral("(select filmat,codmat from produtos_nomes(1,:PALAVRAS, 0))"),
        QStringLiteral(" ORDER BY DESMAT, ESPMAT ")});
    qrDin_Produto.SetConnection(Conexao());
    qrDin_Produto.ParamByName(QStringLiteral("PALAVRAS"))->SetValue(Texto);
    qrDin_Produto.Open();
    if (qrDin_Produto.IsEmpty()) {
        qrDin_Produto.Close();
        Mensagem(QStringLiteral("Nenhum produto satisfaz a condição"), QStringLiteral("Erro"), 0);
        return false;
    }
    return true;
}
