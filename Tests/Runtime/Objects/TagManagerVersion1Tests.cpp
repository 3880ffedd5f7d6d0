// TagManager's stored version 1 (one field per layer) through the converting read.
#include <gtest/gtest.h>

#include "ObjectTestClasses.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "TagManagerStoredForms.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

TEST(TagManagerVersion1, UserLayersAreReadFieldByField)
{
    StoredTagsVersion1 stored;
    stored.tags = {"Enemy"};
    stored.layers[2] = "Renamed builtin";
    stored.layers[8] = "Ground";
    stored.layers[31] = "Sky";
    TagManager* manager = ProduceObject<TagManager>();
    ScopedObject keep(manager);
    const StoredForm form = Store(stored, false);
    ReadConverting(form, *manager, false);
    EXPECT_EQ(manager->StringToTag("Enemy"), 20000);
    EXPECT_STREQ(manager->LayerToString(2), "Ignore Raycast");
    EXPECT_EQ(manager->StringToLayer("Ground"), 8);
    EXPECT_EQ(manager->StringToLayer("Sky"), 31);
    // No stored sorting layers: the single default stays.
    EXPECT_EQ(manager->GetSortingLayers().size(), 1u);
}
