// The tests' entry.
#include <gtest/gtest.h>
#ifdef VANTOR_MESSAGES_TESTED
#include "os/Messages.h"
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
#ifdef VANTOR_MESSAGES_TESTED
    // The messages as written, whatever the language of the machine the tests run on.
    UseCatalogues({}, {});
#endif
    return RUN_ALL_TESTS();
}
