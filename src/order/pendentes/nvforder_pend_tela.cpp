// Stand-ins of the order screen's shell: creation, showing, closing, keys, columns, preferences and banner:
// each keeps its contract in the simplest sound way until the group is built in order/nvforder_tela.cpp,
// which replaces this file.

#include "order/nvforder.h"

// Stand-in: the screen becomes the open order screen under its title; nothing is opened.
void TfrmOrder::FormCreate() {
    GravaLogPedido(QStringLiteral("FormCreate"), QStringLiteral("1"));
    frmOrder = this;
    FTituloDocumento = QStringLiteral("DAV/Pré-Venda");
    Tela.DefineTitulo(FTituloDocumento);
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::FormShow() {
    GravaLogPedido(QStringLiteral("FormShow"), QStringLiteral("1"));
}

// Stand-in: lets the screen close; changes nothing.
bool TfrmOrder::FormCloseQuery() {
    return true;
}

// Stand-in: the screen stops being the open order screen.
void TfrmOrder::FormClose() {
    GravaLogPedido(QStringLiteral("FormClose"), QStringLiteral("1"));
    if (frmOrder == this) frmOrder = nullptr;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::FormKeyDown(int& /*Key*/, Qt::KeyboardModifiers /*Shift*/) {
    GravaLogPedido(QStringLiteral("FormKeyDown"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::FormKeyPress(QChar& /*Key*/) {
    GravaLogPedido(QStringLiteral("FormKeyPress"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::HabilitaColunas() {
    GravaLogPedido(QStringLiteral("HabilitaColunas"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AplicaConfiguracao() {
    GravaLogPedido(QStringLiteral("AplicaConfiguracao"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::Banner(const QString& /*Arquivo*/) {
    GravaLogPedido(QStringLiteral("Banner"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::btZoomClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("btZoomClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::EscolhaMultiplaProdutos() {
    GravaLogPedido(QStringLiteral("EscolhaMultiplaProdutos"), QStringLiteral("1"));
}
