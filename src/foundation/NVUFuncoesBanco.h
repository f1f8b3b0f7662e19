#pragma once
// The process-wide database kind and the dialect functions that give each clause in the form
// of the current kind (Oracle is the reference dialect).

#include <QString>
#include <cstdint>

class TParam;

enum class TTipoBanco : std::uint8_t { tbOracle = 0, tbPostgreSQL = 1, tbInterBase = 2, tbSQLServer = 3, tbMySQL = 4 };

extern TTipoBanco TipoBancoAtual;

void DefineTipoBanco(TTipoBanco tipo);
TTipoBanco ObtemTipoBanco();
QString NomeTipoBanco();

QString MontaSQLChamadaFuncao(const QString& expressao);
QString MontaSQLChamadaProcedimento(const QString& nome, const QString& argumentos);
QString AjustaCaixaIdentificador(const QString& nome);
QString MontaSQLProximaSequencia(const QString& sequencia);
QString MontaSQLUsuarioDBA(const QString& usuario);
QString ClausulaLimite(int limite, char posicao);
QString ColunaIdLinha();
void AtribuiMemo(TParam* parametro, const QString& texto);
QString MontaSQLArvore(const QString& campos, const QString& tabela, const QString& colunaFilho,
                       const QString& colunaPai, const QString& raiz, bool comNivel);
