#pragma once
// What hangs on the partner's addresses beside them: the delivery availability of an address
// (read only here, shown as quarter hours of the week), the bank accounts with the address each
// belongs to, and the masking of the electronic-order password of the per-branch codes.

#include "partners/NVDCDPAR.h"

#include <QStringList>
#include <utility>
#include <vector>

// One availability interval: the day (0 Sunday .. 6 Saturday) and its first and last minute.
struct TIntervaloEntrega {
    int DIASEM = 0, HORINI = 0, HORFIM = 0;
};

// The 96 row labels of the availability grid, "0:00 - 0:15" to "23:45 - 24:00".
QStringList RotulosDisponibilidade();
// The cells (row 1..96, column 1..7) the intervals mark: from the quarter hour of the first minute
// to that of the last one. Minutes outside the day are clipped to it; a day outside 0..6 marks
// nothing.
std::vector<std::pair<int, int>> CelulasDisponibilidade(const std::vector<TIntervaloEntrega>& Intervalos);
// The availability intervals of one address of a partner (qr_hre).
std::vector<TIntervaloEntrega> IntervalosEndereco(TdmParceiro& dm, const QString& FILCLI,
                                                  const QString& CODCLI, const QString& FILEND, int NUMEND);

// The bank-account page needs the partner's addresses saved: false when the address choices
// (qr_end, the stored addresses) offer none.
bool ContasBancariasLiberadas(TdmParceiro& dm);
// The current bank account takes the address with this key (FILEND followed by NUMEND); an
// account that now shows an address and has no kind becomes a current account ("C"), not joint.
void EscolheEnderecoConta(TdmParceiro& dm, const QString& CHVEND);

// The active loyalty classes with the picture each shows: the folder of the pictures and, per
// class, the picture file, or empty where the placeholder is shown (no folder, or no such file).
struct TClasseFidelidade {
    QString Codigo, Descricao, Percentual, Arquivo;
};
struct TFidelidade {
    QString Pasta;
    bool PastaEncontrada = false;
    std::vector<TClasseFidelidade> Classes;
};
TFidelidade ClassesFidelidade(TdmParceiro& dm);

// The password column of the per-branch codes shows as asterisks; its value stays as stored.
void MascaraSenhaFTP(TDataSet& CodigosFilial);
