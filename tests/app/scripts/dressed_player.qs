# Boot to the title screen, whose element managers read the character's and the weapons' element
# databases, and load the first floor of the Lighthouse: the player comes dressed in the default
# vest, built from the converted packs, and holds the pistol the profile owns, whose base mesh and
# skin come through the bundle queue.
wait 3
expect-log scene "TitleScreen" loaded
expect-log CustomCharacterManager ready: 14 elements, 2 objects
expect-log CustomWeaponManager ready: 10 elements, 5 objects
load-level 0 0 0
wait 2
expect-log scene "Lighthouse_Floor1" loaded
expect-log WeaponSkins_Pistol.assetbundle bundle=ok
expect-active Player(Clone)/vest_01-00
quit
