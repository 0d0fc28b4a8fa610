#!/usr/bin/env python3
"""Writes the shipped data tables: data_exp.csv, data_stat_p.csv, data_item.csv and evo/*.csv.

Not part of the build; run it by hand after changing the curves below, then delete the four
cache files ("dxreq.gms", "devoreq.gms", "dat_c_s.gms", "dat_i_2.gms") of any save folder.
Usage: scripts/gen_tables.py [data folder, default: data/ beside this script's parent]
"""
import os
import sys
from decimal import Decimal, ROUND_HALF_UP

D = Decimal


def fmt(x):
    """A number as the tables write it: no exponent, no trailing zeros."""
    x = D(x)
    if x == x.to_integral_value():
        return str(int(x))
    s = format(x, 'f').rstrip('0').rstrip('.')
    return s


def rnd(x, places):
    q = D(1) if places == 0 else D(1).scaleb(-places)
    return D(x).quantize(q, rounding=ROUND_HALF_UP)


def write_csv(path, rows):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        for row in rows:
            fields = [str(v) for v in row]
            for v in fields:
                assert ',' not in v and '\n' not in v, v
            f.write(','.join(fields) + '\n')


# ---------------------------------------------------------------- EXP

def exp_rows():
    rows, accu = [], 0
    for lvl in range(41):
        req = 0 if lvl == 0 else (9 * (10 + 2 * lvl) * (10 + (50 * lvl) // 38)) // 20
        accu += req
        rows.append([lvl] + [0] * 8 + [req, accu])
    return rows


# ---------------------------------------------------------------- crew stats

TYPES = {  # type: (name, HP, ATK, DEF, SPD factors, top grade)
    1: ('Gunner', '1.0', '1.0', '1.0', '1.0', 10),
    2: ('Shieldbearer', '1.0', '0.6', '1.6', '0.9', 9),
    3: ('Brawler', '1.3', '1.2', '1.2', '0.8', 10),
    4: ('Bomber', '0.9', '1.3', '0.8', '0.7', 11),
    5: ('Frost', '0.9', '0.9', '0.9', '1.0', 9),
    6: ('Volt', '0.9', '1.0', '0.8', '1.1', 9),
    7: ('Blaze', '0.9', '1.1', '0.8', '1.0', 10),
    8: ('Lancer', '0.9', '1.2', '0.8', '0.9', 9),
    9: ('Medic', '1.1', '0.8', '1.0', '0.9', 9),
    10: ('Rocketeer', '0.9', '1.2', '0.9', '0.8', 10),
}

GRADES = {  # grade: (tier, HP/ATK/DEF multiplier, SPD factor, name pattern)
    0: (0, '0.8', '1.0', 'Elder {}'),
    1: (0, '1.0', '1.0', '{}'),
    2: (1, '1.2', '1.05', 'Keen {}'),
    3: (1, '1.2', '1.05', 'Hardy {}'),
    4: (2, '1.45', '1.10', 'Fierce {}'),
    5: (2, '1.45', '1.10', 'Wild {}'),
    6: (2, '1.45', '1.10', 'Stout {}'),
    7: (2, '1.45', '1.10', 'Steady {}'),
    8: (3, '1.75', '1.15', 'Elite {}'),
    9: (3, '1.75', '1.15', 'Warden {}'),
    10: (4, '2.0', '1.20', 'Master {}'),
    11: (4, '2.0', '1.20', 'Kamikaze'),
}

# Crew reference curve: a grade-1 gunner.
REF_HP, REF_ATK, REF_DEF, REF_SPD = (D(60), D(600)), (D(12), D(120)), (D(6), D(60)), (D(20), D(36))
REF_CRIT, REF_IMG_SPD = D('0.15'), D('0.15')

HEROES = [  # key, name, HP, ATK, DEF, SPD factors, crit
    ('tom', 'Tom', '1.3', '1.3', '1.3', '1.2', '0.2'),
    ('swolf', 'Swolf', '1.5', '1.8', '1.3', '0.9', '0.2'),
    ('sis', 'Sis', '1.5', '1.3', '1.3', '1.3', '0.2'),
    ('mp870', 'MP870', '1.6', '1.6', '1.4', '1.0', '0.2'),
    ('azaline', 'Azaline', '1.6', '1.2', '2.0', '0.9', '0.2'),
    ('bobothin', 'Bobothin', '1.5', '1.7', '1.3', '0.9', '0.2'),
    ('beatleman', 'Beatleman', '1.9', '1.7', '1.7', '0.9', '0.25'),
    ('zaza1', 'Zaza', '1.5', '1.5', '1.4', '1.0', '0.2'),
    ('zaza2', 'Zaza Awakened', '1.7', '1.8', '1.6', '1.05', '0.22'),
    ('zaza3', 'Zaza Ascended', '1.9', '2.1', '1.8', '1.1', '0.25'),
    ('zaza4', 'Zaza Eternal', '2.2', '2.5', '2.0', '1.15', '0.3'),
]

GHOST_FACTORS = ('1.2', '1.3', '1.0', '1.1')


def crew_row(f1, f2, name, img_spd, fh, fa, fd, fs, crit, rate=1):
    fh, fa, fd, fs = D(fh), D(fa), D(fd), D(fs)
    vals = []
    for ref, factor, places in ((REF_HP, fh, 0), (REF_ATK, fa, 1), (REF_DEF, fd, 1), (REF_SPD, fs, 1)):
        vals += [fmt(rnd(ref[0] * factor, places)), fmt(rnd(ref[1] * factor, places))]
    return ['p', f1, f2, name, fmt(img_spd), rate] + vals + [fmt(crit), 0, 0, 0]


def still_row(f1, f2, name):
    """Eggs and the grave: they never fight."""
    return ['p', f1, f2, name, '0.1', 1, 10, 10, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0]


def crew_rows():
    rows = []
    for t, (tname, th, ta, td, ts, top) in TYPES.items():
        rows.append(still_row(str(t), 'egg', tname + ' Egg'))
        for g in list(range(1, top + 1)) + [0]:
            tier, mult, spd_f, pattern = GRADES[g]
            mult, spd_f = D(mult), D(spd_f)
            atk = D(ta) * mult * (D('1.2') if (t, g) == (4, 11) else 1)
            rows.append(crew_row(str(t), str(g), pattern.format(tname), REF_IMG_SPD,
                                 D(th) * mult, atk, D(td) * mult, D(ts) * spd_f,
                                 REF_CRIT + D('0.03') * tier))
    for key, name, fh, fa, fd, fs, crit in HEROES:
        rows.append(crew_row('s', key, name, REF_IMG_SPD, fh, fa, fd, fs, crit))
    for n in range(1, 5):
        rows.append(crew_row('g', str(n), 'Ghost ' + 'I' * n if n < 4 else 'Ghost IV', '0.2',
                             *GHOST_FACTORS, '0.2'))
    rows.append(still_row('g', 'egg', 'Grave'))
    rows.append(['p', '0', 'none', 'Empty Room', '0.1', 1] + [0] * 12)
    return rows


# ---------------------------------------------------------------- enemy stats

E_REF_HP, E_REF_ATK, E_REF_DEF, E_REF_INT = (D(24), D(900)), (D(8), D(90)), (D(2), D(40)), (D(75), D(35))
E_RATE, E_IMG_SPD = D('1.2'), D('0.1')
THEME = {'a': D('1.0'), 'b': D('1.15'), 'c': D('1.1'), 'd': D('1.05'), 'z': D('1.0')}

KINDS = {  # kind: (name, HP, ATK, DEF, interval factor or (min, max) frames, atk_odd)
    '1s': ('Scout', '1.0', '1.0', '1.0', '1.0', 35),
    'b1s': ('Striker', '1.0', '1.0', '1.0', '1.0', 35),
    'r1s': ('Raider', '0.8', '1.0', '0.8', '0.8', 35),
    '2s': ('Gunship', '1.3', '0.8', '1.2', '1.1', 35),
    'missle': ('Missile Boat', '1.2', '1.2', '1.0', '1.3', 35),
    'laser': ('Laser Frigate', '1.1', '1.2', '1.0', '1.2', 35),
    'saber': ('Saber', '1.4', '1.3', '1.2', '1.0', 40),
    'drill': ('Driller', '1.4', '1.3', '1.2', '1.0', 40),
    'claw': ('Claw', '1.4', '1.3', '1.2', '1.0', 40),
    'bomb': ('Bombard', '1.1', '1.4', '1.0', '1.2', 40),
    'suicide': ('Rammer', '0.8', '1.6', '0.8', '1.0', 40),
    'shield': ('Shield Drone', '3.0', '0.5', '1.5', '1.0', 0),
    'turret': ('Turret', '1.5', '1.0', '1.5', (60, 30), 50),
    'hurdle': ('Barrier', '2.0', '0.8', '1.5', '1.0', 0),
    'asteroid': ('Asteroid', '1.6', '1.2', '1.0', '1.0', 0),
    'mine_emp': ('EMP Mine', '0.5', '0.5', '0.5', '1.0', 0),
    'mine_shot': ('Shot Mine', '0.7', '0.8', '0.7', '1.0', 0),
}

REGULAR = [
    ('a', '1s'), ('a', 'r1s'), ('a', '2s'), ('a', 'missle'), ('a', 'saber'), ('a', 'shield'),
    ('b', '1s'), ('b', '2s'), ('b', 'b1s'), ('b', 'laser'), ('b', 'shield'),
    ('c', '1s'), ('c', 'r1s'), ('c', 'bomb'), ('c', 'drill'), ('c', 'suicide'),
    ('d', '1s'), ('d', 'r1s'), ('d', 'b1s'), ('d', '2s'), ('d', 'suicide'), ('d', 'claw'), ('d', 'shield'),
    ('z', 'asteroid'), ('a', 'turret'), ('a', 'hurdle'), ('b', 'turret'), ('b', 'hurdle'),
    ('z', 'mine_shot'), ('z', 'mine_emp'),
]

BOSSES = [  # theme, kind, name, HP, ATK, DEF, interval, atk_odd, move_spd, eva
    ('a', 'boss_2s', 'Twin Gunship', '14', '1.3', '1.5', (60, 30), 70, '2', '0.3'),
    ('a', 'boss_colonel', 'Colonel', '20', '1.4', '1.6', (60, 30), 70, '2', '0.4'),
    ('a', 'boss_general', 'General', '24', '1.5', '1.6', (60, 30), 75, '1.5', '0.4'),
    ('a', 'boss_emperor', 'Emperor', '26', '1.5', '1.8', (60, 30), 75, '1.5', '0.4'),
    ('a', 'boss_bobofat', 'Bobofat', '22', '1.6', '1.4', (60, 40), 70, '1', '0.2'),
    ('a', 'boss_bobothin', 'Bobothin', '18', '1.5', '1.2', (60, 40), 70, '2.5', '0.5'),
    ('b', 'boss_oracle', 'Oracle', '24', '1.6', '1.8', (60, 35), 75, '2', '0.5'),
    ('c', 'boss_sis', 'Sis', '20', '1.2', '1.4', (60, 30), 70, '2.5', '0.5'),
    ('c', 'boss_leader', 'Leader', '24', '1.4', '1.6', (60, 30), 75, '2', '0.4'),
    ('c', 'boss_sidekick', 'Sidekick', '12', '1.2', '1.2', (60, 30), 70, '2', '0.3'),
    ('z', 'boss_arc_white', 'White Arc', '10', '1.2', '1.2', (60, 30), 70, '2', '0.3'),
    ('z', 'boss_arc_ai', 'Arc Mind', '14', '1.5', '1.4', (60, 35), 70, '2', '0.4'),
    ('z', 'boss_arc_black', 'Black Arc', '16', '1.4', '1.4', (60, 35), 70, '2', '0.4'),
    ('z', 'boss_dino1', 'Dino I', '16', '1.8', '1.4', (60, 40), 70, '1.5', '0.3'),
    ('z', 'boss_dino2', 'Dino II', '18', '1.4', '1.6', (60, 35), 70, '1.5', '0.3'),
    ('z', 'boss_dino3', 'Dino III', '18', '1.4', '1.6', (60, 35), 70, '1.5', '0.3'),
    ('z', 'boss_dino4', 'Dino IV', '20', '1.7', '1.6', (60, 40), 70, '1.5', '0.3'),
    ('z', 'boss_dino5', 'Dino V', '22', '1.5', '1.8', (60, 35), 70, '1.5', '0.3'),
    ('z', 'boss_dinorobo', 'Dino Robo', '28', '1.8', '2.0', (60, 30), 75, '2', '0.4'),
    ('z', 'boss_uman1', 'Uman I', '14', '1.4', '1.4', (60, 30), 70, '2', '0.4'),
    ('z', 'boss_uman2', 'Uman II', '16', '1.5', '1.5', (60, 30), 70, '2', '0.4'),
    ('z', 'boss_uman3', 'Uman III', '16', '1.5', '1.5', (60, 30), 70, '2', '0.4'),
    ('z', 'boss_blonde1', 'Blonde I', '20', '1.6', '1.6', (60, 30), 75, '2.5', '0.5'),
    ('z', 'boss_blonde2', 'Blonde II', '20', '1.6', '1.6', (60, 30), 75, '2.5', '0.5'),
    ('z', 'boss_droidsilver', 'Silver Droid', '18', '1.5', '2.0', (60, 30), 70, '2', '0'),
    ('z', 'boss_guard', 'Sun Guard', '10', '1.5', '1.6', (60, 30), 70, '2', '0.4'),
    ('z', 'boss_ra', 'Ra', '32', '1.8', '2.0', (50, 25), 80, '2', '0.5'),
    ('a', 'boss_fighter', 'Fighter', '1.5', '1.0', '0.8', (40, 25), 50, '2', '0'),
    ('z', 'boss_droidgold', 'Gold Droid', '8', '10', '1.5', (60, 40), 60, '0', '0'),
    ('b', 'boss_guard', 'Oracle Guard', '6', '1.0', '1.2', (45, 25), 60, '2', '0.3'),
]


def enemy_row(theme, kind, name, fh, fa, fd, interval, atk_odd, move_spd, eva, crit):
    vals = []
    for ref, factor, places in ((E_REF_HP, fh, 0), (E_REF_ATK, fa, 1), (E_REF_DEF, fd, 1)):
        vals += [fmt(rnd(ref[0] * factor, places)), fmt(rnd(ref[1] * factor, places))]
    if isinstance(interval, tuple):
        vals += [fmt(interval[0]), fmt(interval[1])]
    else:
        vals += [fmt(rnd(E_REF_INT[0] * D(interval), 1)), fmt(rnd(E_REF_INT[1] * D(interval), 1))]
    return ['e', theme, kind, name, fmt(E_IMG_SPD), fmt(E_RATE)] + vals + \
        [fmt(crit), atk_odd, fmt(move_spd), fmt(eva)]


def enemy_rows():
    rows = []
    for theme, kind in REGULAR:
        name, fh, fa, fd, interval, odd = KINDS[kind]
        tf = THEME[theme]
        rows.append(enemy_row(theme, kind, name, D(fh) * tf, D(fa) * tf, D(fd) * tf, interval,
                              odd, 2, 0, D('0.05')))
    for theme, kind, name, fh, fa, fd, interval, odd, move, eva in BOSSES:
        rows.append(enemy_row(theme, kind, name, D(fh), D(fa), D(fd), interval, odd, move, eva,
                              D('0.1')))
    return rows


# ---------------------------------------------------------------- evolution

THEME_FEEDS = {  # type: feeds A (attack branch), B (defence branch), C (refinement)
    1: (1, 0, 6), 2: (2, 9, 5), 3: (6, 8, 1), 4: (1, 4, 3), 5: (5, 7, 2),
    6: (6, 4, 1), 7: (1, 8, 6), 8: (4, 6, 9), 9: (0, 8, 7), 10: (4, 1, 5),
}

# target grade: (age, [(branch, meals)])
REQS = {
    1: (2, []),
    2: (12, [('A', 4)]),
    3: (12, [('B', 4)]),
    4: (25, [('A', 10), ('C', 3)]),
    5: (25, [('A', 8), ('B', 5)]),
    6: (25, [('B', 10), ('C', 3)]),
    7: (25, [('B', 8), ('A', 5)]),
    8: (40, [('A', 16), ('C', 6)]),
    9: (40, [('B', 16), ('C', 6)]),
    10: (55, [('A', 18), ('B', 10), ('C', 8)]),
    11: (55, [('B', 16), ('C', 15)]),
}

HERO_EVO = [('p_s_zaza1', 'p_s_zaza2', 15, {1: 5}),
            ('p_s_zaza2', 'p_s_zaza3', 35, {1: 12, 6: 5}),
            ('p_s_zaza3', 'p_s_zaza4', 60, {1: 18, 3: 5, 6: 10})]


def evo_edges(t):
    top = TYPES[t][5]
    edges = [('egg', 1), (1, 2), (1, 3), (2, 4), (2, 5), (3, 6), (3, 7), (4, 8), (5, 8), (6, 9), (7, 9)]
    if top == 10:
        edges += [(8, 10), (9, 10)]
    elif top == 11:
        edges += [(8, 10), (9, 11)]
    return [('p_%d_%s' % (t, a), 'p_%d_%s' % (t, b)) for a, b in edges]


def req_row(target, age, meals):
    row = [0] * 10
    for feed, n in meals.items():
        row[feed] = n
    return [target, age] + row


def evo_tables():
    et1, ereq = [], []
    for t in TYPES:
        et1 += evo_edges(t)
        feeds = dict(zip('ABC', THEME_FEEDS[t]))
        for g in range(1, TYPES[t][5] + 1):
            age, need = REQS[g]
            ereq.append(req_row('p_%d_%d' % (t, g), age, {feeds[b]: n for b, n in need}))
    for src, dst, age, meals in HERO_EVO:
        et1.append((src, dst))
        ereq.append(req_row(dst, age, meals))
    tips = []
    for t in TYPES:
        tips += [('p_%d_1' % t, 'p_%d_2' % t), ('p_%d_1' % t, 'p_%d_3' % t)]
    tips += [('p_%d_2' % t, 'p_%d_4' % t) for t in TYPES]
    tips += [('p_1_8', 'p_1_10'), ('p_2_4', 'p_2_8'), ('p_3_8', 'p_3_10'), ('p_4_9', 'p_4_11'),
             ('p_5_4', 'p_5_8'), ('p_6_6', 'p_6_9'), ('p_7_8', 'p_7_10'), ('p_8_4', 'p_8_8'),
             ('p_9_6', 'p_9_9'), ('p_10_8', 'p_10_10')]
    return et1, ereq, tips


# ---------------------------------------------------------------- items

ITEMS = [  # prefix, efx, duration, price, en, cn, zh
    ('atk1', 20, 10, 10, 'Attack Boost I#All crew ATK +20%#for 10 sec.',
     '攻击增幅 I#全体船员攻击力+20%#持续10秒', '攻擊增幅 I#全體船員攻擊力+20%#持續10秒'),
    ('atk2', 35, 15, 25, 'Attack Boost II#All crew ATK +35%#for 15 sec.',
     '攻击增幅 II#全体船员攻击力+35%#持续15秒', '攻擊增幅 II#全體船員攻擊力+35%#持續15秒'),
    ('atk3', 50, 20, 50, 'Attack Boost III#All crew ATK +50%#for 20 sec.',
     '攻击增幅 III#全体船员攻击力+50%#持续20秒', '攻擊增幅 III#全體船員攻擊力+50%#持續20秒'),
    ('def1', 20, 10, 8, 'Shield Boost I#All crew DEF +20%#for 10 sec.',
     '防御增幅 I#全体船员防御力+20%#持续10秒', '防禦增幅 I#全體船員防禦力+20%#持續10秒'),
    ('def2', 35, 15, 20, 'Shield Boost II#All crew DEF +35%#for 15 sec.',
     '防御增幅 II#全体船员防御力+35%#持续15秒', '防禦增幅 II#全體船員防禦力+35%#持續15秒'),
    ('def3', 50, 20, 40, 'Shield Boost III#All crew DEF +50%#for 20 sec.',
     '防御增幅 III#全体船员防御力+50%#持续20秒', '防禦增幅 III#全體船員防禦力+50%#持續20秒'),
    ('spd1', 20, 10, 10, 'Charge Boost I#All crew SPD +20%#for 10 sec.',
     '充能增幅 I#全体船员攻击速度+20%#持续10秒', '充能增幅 I#全體船員攻擊速度+20%#持續10秒'),
    ('spd2', 35, 15, 25, 'Charge Boost II#All crew SPD +35%#for 15 sec.',
     '充能增幅 II#全体船员攻击速度+35%#持续15秒', '充能增幅 II#全體船員攻擊速度+35%#持續15秒'),
    ('spd3', 50, 20, 50, 'Charge Boost III#All crew SPD +50%#for 20 sec.',
     '充能增幅 III#全体船员攻击速度+50%#持续20秒', '充能增幅 III#全體船員攻擊速度+50%#持續20秒'),
    ('heal1', 30, 10, 12, 'Repair Kit I#Heals all crew#by 30% of max HP.',
     '修复包 I#全体船员恢复#30%生命值', '修復包 I#全體船員恢復#30%生命值'),
    ('heal2', 50, 15, 30, 'Repair Kit II#Heals all crew#by 50% of max HP.',
     '修复包 II#全体船员恢复#50%生命值', '修復包 II#全體船員恢復#50%生命值'),
    ('heal3', 100, 30, 70, 'Repair Kit III#Heals all crew#to full HP.',
     '修复包 III#全体船员#生命值全满', '修復包 III#全體船員#生命值全滿'),
    ('move1', 50, 10, 6, 'Thruster I#Formation moves#50% faster for 10 sec.',
     '推进器 I#阵型移动速度+50%#持续10秒', '推進器 I#陣型移動速度+50%#持續10秒'),
    ('move2', 100, 15, 12, 'Thruster II#Formation moves#twice as fast for 15 sec.',
     '推进器 II#阵型移动速度+100%#持续15秒', '推進器 II#陣型移動速度+100%#持續15秒'),
    ('move3', 150, 20, 20, 'Thruster III#Formation moves#150% faster for 20 sec.',
     '推进器 III#阵型移动速度+150%#持续20秒', '推進器 III#陣型移動速度+150%#持續20秒'),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'data')
    write_csv(os.path.join(data, 'data_exp.csv'), exp_rows())
    write_csv(os.path.join(data, 'data_stat_p.csv'), crew_rows() + enemy_rows())
    write_csv(os.path.join(data, 'data_item.csv'), ITEMS)
    et1, ereq, tips = evo_tables()
    write_csv(os.path.join(data, 'evo', 'et1.csv'), et1)
    write_csv(os.path.join(data, 'evo', 'ereq1.csv'), ereq)
    write_csv(os.path.join(data, 'evo', 'dnat.csv'), tips)


if __name__ == '__main__':
    main()
