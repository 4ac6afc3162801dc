#pragma once
// One fixed step of a level's rules, 60 a second: client states and
// patience, removal of finished clients, arrivals with their orders, the
// queue's motion, angry departures, questions and their time-outs, and the
// level's clock.
void TickLevel();
