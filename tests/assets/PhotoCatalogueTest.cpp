// The photo catalogue: which files are participants.
#include "assets/PhotoCatalogue.h"

#include "assets/ThumbnailStore.h"
#include "os/TextEncoding.h"
#include "tests/support/Fixtures.h"

#include <chrono>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

TEST(ListPhotos, JpegNamesInAnyCaseAreParticipantsAndNothingElse)
{
    CTempDir dir;
    for (const char* name : { "a.jpg", "B.JPG", "c.png", "x.y.jpg", "e.jpeg", "f.Jpeg", "g.jpg.txt" })
        dir.Write(name, std::string("x"));
    dir.MakeDir("d.jpg");
#ifdef _WIN32
    // Windows keeps names in UTF-16: a name copied from an old Windows is Unicode by then.
    dir.Write("王芳.jpg", std::string("x"));
    const std::vector<CString> expected = { "B", "a", "e", "f", "x.y", "王芳" };
#else
    symlink((dir.Path() + "nowhere").c_str(), (dir.Path() + "broken.jpg").c_str());
    symlink((dir.Path() + "a.jpg").c_str(), (dir.Path() + "link.jpg").c_str());
    dir.Write(Utf8ToGbk("王芳") + ".jpg", std::string("x")); // copied from Windows
    const std::vector<CString> expected = { "B", "a", "e", "f", "link", "x.y", "王芳" };
#endif
    std::vector<CString> names;
    for (const FoundPhoto& photo : ListPhotos(dir.Path(), 100))
        names.push_back(photo.name);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(ListPhotos(dir.Path(), 100)[0].path, dir.Path() + "B.JPG");
    EXPECT_EQ(ListPhotos(dir.Path(), 2).size(), 2u);
    EXPECT_TRUE(ListPhotos(dir.Path() + "missing/", 100).empty());
}

TEST(ListPhotos, TheOrderIsThatOfTheNamesAsShownOnEverySystem)
{
    // The draw's order is part of what anyone replays: a name copied from an old Windows, in GBK,
    // sorts where its UTF-8 twin does on Windows (张 before 王, though GBK puts 王 first).
    CTempDir dir;
#ifdef _WIN32
    dir.Write("王芳.jpg", std::string("x"));
#else
    dir.Write(Utf8ToGbk("王芳") + ".jpg", std::string("x"));
#endif
    dir.Write("张伟.jpg", std::string("x"));
    dir.Write("Zoe.jpg", std::string("x"));
    std::vector<CString> names;
    for (const FoundPhoto& photo : ListPhotos(dir.Path(), 100))
        names.push_back(photo.name);
    EXPECT_EQ(names, (std::vector<CString> { "Zoe", "张伟", "王芳" }));
}
