#pragma once
// PAF-ECF requirement profiles: whether a functionality applies ("T") or not ("F") in the
// state of the working branch.

#include <QString>

class TPerfilPAFECF {
  public:
    // 0..3 for a known two-letter state (any letter case); raises Exception
    // "Estado informado inválido." otherwise.
    static int PerfilDoEstado(const QString& Estado);
    // The classification 1..7 of a requirement item ("IV.3", "XVI.4A1") for profile 1, 2 or 3;
    // 0 when the item or the profile is not classified.
    static int Classificacao(const QString& Requisito, int Perfil);
    // The requirement item that decides a functionality (empty for EXIGEPAF and unknown names).
    static QString RequisitoDaFuncionalidade(const QString& Funcionalidade);

    // Sets Resposta to "T" or "F" for the functionality (name in any letter case) in the state.
    // An unknown functionality leaves Resposta as it was for a state of profile 0 and raises
    // "Requisito/Funcionalidade não definido." for the others.
    void Aplica(const QString& Funcionalidade, const QString& Estado, QString& Resposta) const;
};
