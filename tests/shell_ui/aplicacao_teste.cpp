// The test programs of the windows run under the program's own application object, with its
// title, so that message boxes carry the captions the program gives them.
#include <gtest/gtest.h>

#include "aplicacao_ensino.h"
#include "shell/ui/acoes.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests at build time runs this too, with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AplicacaoEnsino app(argc, argv);
    shell::DefineTituloAplicacao();
    return RUN_ALL_TESTS();
}
