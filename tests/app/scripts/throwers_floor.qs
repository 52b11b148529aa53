# Boot to the title screen, then play the throwers' floor of the warehouse: the bag carrier comes
# from the right and the blade thrower stands off on the left. Taps every quarter second to the
# right of the player and low on the screen punch the carrier down, and the taps after it fall on
# the bag it drops, where it lies at the fighters' feet; meanwhile the thrower has a blade out.
wait 3
expect-log scene "TitleScreen" loaded
load-level 0 1 2
wait 2
expect-log scene "Warehouse_Floor3" loaded
expect-log [QS-DIAG-FLOW] StartLevelFlowSystem params=Warehouse_Floor3 flows=3
# The intro cinematic's hold ends on the intro star panel, which holds play until it is dismissed.
wait-active 20 StarPanels(Clone)/IntroPanel
click StarPanels(Clone)/IntroPanel/Button_IntroContinue
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
expect-active Projectile_Blade(Clone)
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
expect-log [QS-DIAG] PickupDetector took a bonus
quit
