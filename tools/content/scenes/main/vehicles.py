"""Drivable vehicles and pickable cars."""

from content.tables import CAR_OBSTACLES, ROBOTS, STREET_TURN_SPEED
from content.blocks import ROBOT_DRIVER_STATES, animator, audio, comp, model, obj, ref, tpl
from content.templates.cars import THROWN_CAR_COLORS


# Drivable vehicles: where each is parked, heading, colour, model. Vehicle n shows the drive
# button tagged DRIVE_TAGS[n - 1]. Each parks, with its drive trigger, clear of the traffic's
# lanes: a car leaving the trigger would hide the button.
VEHICLES = [((-20, 0, -47), 0, (0.1, 0.7, 0.3), "Jeep"), ((60, 0, -10), 180, (0.7, 0.7, 0.1), "Pickup"),
            ((-60, 0, 45.5), 90, (0.6, 0.2, 0.2), "Van")]
DRIVE_TAGS = ["Drive", "Drive2", "Drive3"]

# Half a driven car's body: the height of its pivot over the street, the middle of the body,
# where the missiles that hunt the player's car steer.
CAR_RIDE = 0.75

# Pickable cars, car numbers 1 to 7, parked in the lanes between the levels' battlefields
# (x = +-20 and +-60), so that they do not stand in the way of the missiles there, nor of the
# first drivable vehicle, parked in the lane at x = -20 facing north.
PICKABLE_CARS = [(20, -30), (-20, -10), (20, 10), (-20, 50), (60, -30), (-60, 20), (60, 70)]


def drivable_vehicle(n, pos, heading, c, look):
    """A parked vehicle the robot can take: the parked body with its drive trigger, the
    drivable one (hidden until used) with its guns and its destination marker."""
    # The robot in play rides on the roof, seated: its model at the wheel.
    drivers = [obj("Driver%d_%d" % (n, i), name="Driver", active=False, pos=(0, 1.6 - CAR_RIDE, -0.4),
                   comps=[model(r["label"], offset=(0, -1.35, 0)), animator(ROBOT_DRIVER_STATES, "Drive")])
               for i, r in enumerate(ROBOTS)]
    muzzles = [obj("VehicleGun%d_%d" % (n, k), name="Gun%d" % k, tag="Shoot%d" % k,
                   pos=(x, 1.0 - CAR_RIDE, 2.8))
               for k, x in enumerate([-0.9, -0.3, 0.3, 0.9], start=1)]
    x, y, z = pos
    return obj("Vehicle%d" % n, name="Vehicle%d" % n, comps=[comp(
        "Vehicle_Activation", StaticVehicel=ref("ParkedVehicle%d" % n),
        DrivingVehicle=ref("DrivingVehicle%d" % n), PlayerControl=ref("Mobile_Buttons"),
        VehicleControl=ref("CarCanvas%d" % n), CarCamera=ref("carCamera"),
        MainCamera=ref("RobotCamera"), Destination=ref("Destination%d" % n))],
        children=[
            obj("ParkedVehicle%d" % n, name="ParkedVehicle", layer="Vehicle", pos=pos, rot=(0, heading, 0),
                comps=[comp("Car_Trigger", VehicleNumber=n),
                       comp("BoxCollider", isTrigger=True, size=[5.0, 3.0, 7.0], center=[0.0, 1.5, 0.0])],
                children=[obj("ParkedBody%d" % n, name="Body",
                              comps=[comp("BoxCollider", size=[2.0, 1.5, 4.4], center=[0.0, 0.75, 0.0]),
                                     model(look, c)])]),
            obj("DrivingVehicle%d" % n, name="DrivingVehicle", tag="Player1", layer="Vehicle",
                active=False, pos=(x, y + CAR_RIDE, z), rot=(0, heading, 0),
                comps=[comp("CarController", useInputAxes=True,
                            drive={"maxSpeed": 20.0, "reverseSpeed": 6.0, "acceleration": 6.0,
                                   "brakeDeceleration": 12.0, "coastDeceleration": 2.0,
                                   "steerRate": 60.0, "fullTurnSpeed": STREET_TURN_SPEED},
                            obstacleMask=CAR_OBSTACLES),
                       comp("CarOn", Jet=[ref(d["id"]) for d in drivers], Shoot_prefab=tpl("RobotBall"),
                            fire_sound=ref("vehicleGunSound%d" % n)),
                       comp("shoot_handling", shoot_sound=ref("vehicleGunSound%d" % n),
                            particle_Prefab_1=tpl("RobotBall")),
                       comp("BoxCollider", size=[2.0, 2 * CAR_RIDE, 4.4]),
                       model(look, c, offset=(0, -CAR_RIDE, 0))],
                children=drivers + muzzles + [
                    # Its bumper wrecks the traffic cars it runs into: a shell round the body,
                    # reaching past it where the body stops at the other car's.
                    obj("VehicleBumper%d" % n, name="Bumper", tag="Give_Damage", layer="Player",
                        comps=[comp("BoxCollider", isTrigger=True, size=[2.6, 2 * CAR_RIDE, 5.2])]),
                    obj("VehicleAim%d" % n, name="Aim", tag="tank_direction", pos=(0, 1.0 - CAR_RIDE, 2.4)),
                    obj("VehicleTracker%d" % n, name="MiniMapTracker", tag="follow_this"),
                    audio("vehicleGunSound%d" % n, "gunshot", 0.8, name="GunSound")]),
            obj("Destination%d" % n, name="Destination", active=False, pos=(x, 0.05, z + 60 if z < 0 else z - 60),
                comps=[model("Marker", (0.1, 0.9, 0.9))])])


def pickable_car(n, x, z):
    c = THROWN_CAR_COLORS[n - 1]
    return obj("PickCar%d" % n, name="PickableCar%d" % n, layer="Vehicle", pos=(x, 0, z),
               comps=[comp("detection", car_No=n, Pick_Button=ref("CarPick_Btn")),
                      comp("BoxCollider", isTrigger=True, size=[4.0, 3.0, 6.0], center=[0.0, 1.5, 0.0])],
               children=[obj("PickCarBody%d" % n, name="Body",
                             comps=[comp("BoxCollider", size=[2.0, 1.4, 4.0], center=[0.0, 0.7, 0.0]),
                                    model("Hatchback", c)])])
