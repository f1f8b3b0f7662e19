/*
 * Gives the tests a complete widget that needs no database: its constructor fills an in-memory
 * table, registers the data sets and then binds the grid to the rows. The two queries are only
 * named and registered, never opened here, so they serve to show whether error handlers get
 * attached.
 */
#pragma once
// A small screen for the shell's tests: a filter panel and a grid of items split by the
// program's splitter, with a BDE query and a UniDAC query among its data sets.

#include "foundation/NVSpliter.h"
#include "platform/DBGrid.h"
#include "platform/Query.h"
#include "shell/NVURegistroTelas.h"

#include <QLabel>
#include <QVBoxLayout>

class TfrmTeste : public QWidget {
  public:
    // Counts constructions and is never lowered by a destructor, so a test should reset it or
    // compare differences.
    static inline int Criadas = 0;
    explicit TfrmTeste(const QString& nome, QSize tamanho = QSize(360, 240)) {
        ++Criadas;
        setObjectName(nome);
        setWindowTitle(QStringLiteral("Tela de teste"));
        resize(tamanho);
        itens.Name = QStringLiteral("qrItens");
        itens.AddField(QStringLiteral("CODPRO"), TFieldType::ftString, 6);
        itens.AddField(QStringLiteral("DESCRI"), TFieldType::ftString, 40);
        itens.AddField(QStringLiteral("VLRITE"), TFieldType::ftFMTBcd);
        itens.Open();
        // Row 2, for example, holds "2", "Produto 2" and 21.0.
        for (int i = 1; i <= 3; ++i) {
            itens.Append();
            itens.FieldByName(QStringLiteral("CODPRO"))->SetAsString(QString::number(i));
            itens.FieldByName(QStringLiteral("DESCRI"))->SetAsString(QStringLiteral("Produto %1").arg(i));
            itens.FieldByName(QStringLiteral("VLRITE"))->SetAsFloat(i * 10.5);
            itens.Post();
        }
        qrBDE.Name = QStringLiteral("qrBDE");
        qrUni.Name = QStringLiteral("qrUni");
        RegistraDataSets(this, {&itens, &qrBDE, &qrUni});

        auto* layout = new QVBoxLayout(this);
        divisor = new TnvSplitter(TAlign::alLeft, this);
        divisor->setObjectName(QStringLiteral("spFiltros"));
        divisor->addWidget(new QLabel(QStringLiteral("Filtros")));
        grade = new TwwDBGrid;
        grade->setObjectName(QStringLiteral("grdItens"));
        grade->SetDataSource(&src);
        // Each entry gives field name, display width and title, separated by tabs. DESCRI is shown
        // 20 wide although the field holds 40.
        grade->Selected.Assign(QStringList{QStringLiteral("CODPRO\t6\tCódigo\tF"),
                                           QStringLiteral("DESCRI\t20\tDescrição\tF"),
                                           QStringLiteral("VLRITE\t10\tValor\tF")});
        grade->ApplySelected();
        divisor->addWidget(grade);
        layout->addWidget(divisor);
    }
    TVirtualTable itens;
    // Declared after itens, so it is destroyed before the table it points to.
    TDataSource src{&itens};
    TQuery qrBDE;
    TUniQuery qrUni;
    TwwDBGrid* grade;
    TnvSplitter* divisor;
};
