#pragma once
// The particulars of each table's dialog; each table's file defines its function.
#include "tables/dialogo_quadro.h"

DescricaoDialogo DescricaoFrmQuadro1();
DescricaoDialogo DescricaoFrmQuadro2();
DescricaoDialogo DescricaoFrmQuadro3();
DescricaoDialogo DescricaoFrmQuadro4();
DescricaoDialogo DescricaoFrmQuadro5();
DescricaoDialogo DescricaoFrmQuadro51();
DescricaoDialogo DescricaoFrmQuadro6();
