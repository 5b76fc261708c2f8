#!/usr/bin/env python3
"""Writes the catalog and store records of the stand-in server's demo store
(tools/standin-server/demo/*.json): a snack bar and pizzeria an operator can
sell from, its day of orders and its WhatsApp inbox. Run from the repository
root after changing it:

    python3 scripts/make_demo_store.py

Pictures are relative addresses ("/static/demo/images/<name>.png"); the
stand-in server serves them and completes the addresses with its own.
"""
import json
import os

TENANT = "11111111-1111-4111-8111-111111111111"
CENTRO = "22222222-2222-4222-8222-222222222222"
SHOPPING = "22222222-2222-4222-8222-222222222223"
STORES = [CENTRO, SHOPPING]
STAMP = "2024-01-10T12:00:00.000Z"
OUT = os.path.join(os.path.dirname(__file__), "..", "tools", "standin-server", "demo")


def uid(prefix, n):
    return f"{prefix}-0000-4000-8000-{n:012d}"


def base(record_id, **fields):
    row = {"id": record_id, "tenant_id": TENANT}
    row.update(fields)
    row.setdefault("is_active", True)
    row["created_at"] = STAMP
    row["updated_at"] = STAMP
    return row


def picture(name):
    return [{"id": f"img-{name}", "url": f"/static/demo/images/{name}.png", "is_primary": True}]


def rows(record_id, price, order_types=(), stores=STORES, shopping_extra=200):
    out = []
    for store in stores:
        out.append({
            "id": f"{record_id}-{store[-1]}",
            "store_id": store,
            "price_cents": price + (shopping_extra if store == SHOPPING else 0),
            "saleschannels": ["pdv"],
            "is_active": True,
            "order_types": list(order_types),
        })
    return out


# ---- Categories ------------------------------------------------------------

CAT = {
    "lanches": uid("55555555", 1), "bebidas": uid("55555555", 2), "pizzas": uid("55555555", 3),
    "porcoes": uid("55555555", 4), "sobremesas": uid("55555555", 5), "quilo": uid("55555555", 6),
}
categories = [
    base(CAT["lanches"], name="Lanches", slug="lanches", position=1),
    base(CAT["pizzas"], name="Pizzas", slug="pizzas", position=2),
    base(CAT["porcoes"], name="Porções", slug="porcoes", position=3),
    base(CAT["bebidas"], name="Bebidas", slug="bebidas", position=4),
    base(CAT["sobremesas"], name="Sobremesas", slug="sobremesas", position=5),
    base(CAT["quilo"], name="Por quilo", slug="por-quilo", position=6),
]

# ---- Grids -----------------------------------------------------------------

GRID_PIZZA = uid("a1a1a1a1", 1)
GRID_CUP = uid("a1a1a1a1", 2)
GV = {"broto": uid("a2a2a2a2", 1), "media": uid("a2a2a2a2", 2), "grande": uid("a2a2a2a2", 3),
      "300": uid("a2a2a2a2", 4), "500": uid("a2a2a2a2", 5)}
grid_rows = {
    GRID_PIZZA: ("Tamanho", [("broto", "Broto"), ("media", "Média"), ("grande", "Grande")]),
    GRID_CUP: ("Copo", [("300", "300 ml"), ("500", "500 ml")]),
}
grids = []
for grid_id, (grid_name, entries) in grid_rows.items():
    grids.append(base(grid_id, name=grid_name, variations=[
        {"id": GV[key], "name": label, "is_active": True, "position": i + 1}
        for i, (key, label) in enumerate(entries)]))


def grid_entry(key):
    for grid_id, (grid_name, entries) in grid_rows.items():
        for i, (k, label) in enumerate(entries):
            if k == key:
                return grid_id, {"id": GV[key], "name": label, "is_active": True, "position": i + 1}
    raise KeyError(key)


# ---- Ingredients ------------------------------------------------------------

INGREDIENT_NAMES = [
    "Pão", "Hambúrguer", "Queijo", "Alface", "Tomate", "Bacon", "Cebola", "Cheddar", "Catupiry",
    "Ovo", "Calabresa", "Mussarela", "Frango", "Presunto", "Azeitona", "Granola", "Leite em pó",
    "Banana", "Morango", "Leite condensado", "Maionese da casa", "Barbecue", "Mostarda e mel",
    "Milho", "Palmito",
]
ING = {name: uid("b1b1b1b1", i + 1) for i, name in enumerate(INGREDIENT_NAMES)}
ingredients = [
    base(ING[name], name=name, store_ids=STORES, availability_ids=[], tax_profiles=[],
         availabilities=[{"id": f"{ING[name]}-{s[-1]}", "store_id": s, "is_active": True}
                         for s in STORES])
    for name in INGREDIENT_NAMES
]


def ingredient(name):
    return {"id": ING[name], "tenant_id": TENANT, "name": name, "store_ids": STORES,
            "availability_ids": [], "tax_profiles": [], "availabilities": [], "is_active": True,
            "created_at": STAMP, "updated_at": STAMP}


def recipe(prefix, names):
    return [{"id": f"{prefix}-cmp-{i}", "ingredient_id": ING[n], "ingredient": ingredient(n),
             "position": i, "is_active": True} for i, n in enumerate(names)]


def group(group_id, name, min_value, max_value, required, items, mode="list"):
    return {"id": group_id, "name": name, "min_value": min_value, "max_value": max_value,
            "required": required, "position": 0, "is_active": True, "selection_mode": mode,
            "items": [{"id": f"{group_id}-{i}", "ingredient_id": ING[n], "ingredient": ingredient(n),
                       "price_cents": price, "max_quantity": max_q, "position": i, "is_active": True}
                      for i, (n, price, max_q) in enumerate(items)]}


# ---- Complements --------------------------------------------------------------

complements = [
    base(uid("c1c1c1c1", 1), name="Bacon extra", price_cents=400, category_ids=[CAT["lanches"]],
         is_unique=False),
    base(uid("c1c1c1c1", 2), name="Ovo extra", price_cents=250, category_ids=[CAT["lanches"]]),
    base(uid("c1c1c1c1", 3), name="Cheddar cremoso", price_cents=350,
         category_ids=[CAT["lanches"], CAT["porcoes"]]),
    base(uid("c1c1c1c1", 4), name="Borda de catupiry", price_cents=900,
         category_ids=[CAT["pizzas"]], is_unique=True, disable_unit_in_divider=True),
    base(uid("c1c1c1c1", 5), name="Gelo e limão", price_cents=0, category_ids=[CAT["bebidas"]],
         is_unique=True),
]

# ---- Products -----------------------------------------------------------------

products = []
P = {}


def product(key, n, name, category, price=None, *, position, code=None, description=None,
            un="UN", image=None, order_types=(), variations=None, compositions=None,
            composition_groups=None, questions=None, complement_enable=None, can_divide=None,
            restricted_to=None, keep_id=None):
    pid = keep_id or uid("66666666", n)
    P[key] = pid
    row = base(pid, category_id=category, name=name, slug=key, position=position, un=un,
               availabilities=rows(pid, price, order_types) if price is not None else [],
               images=picture(image) if image else [], variations=variations or [],
               restricted_to=restricted_to or [])
    for field, value in (("code", code), ("description", description),
                         ("compositions", compositions), ("composition_groups", composition_groups),
                         ("questions", questions), ("complement_enable", complement_enable),
                         ("can_divide", can_divide)):
        if value is not None:
            row[field] = value
    products.append(row)
    return pid


def variation(vid, key, price, *, can_divide=None, compositions=None, groups=None,
              order_types=(), restricted_to=None):
    grid_id, entry = grid_entry(key)
    row = {"id": vid, "grid_id": grid_id, "grid_variation_id": GV[key], "grid_variation": entry,
           "name": entry["name"], "un": "UN", "is_active": True,
           "availabilities": rows(vid, price, order_types), "restricted_to": restricted_to or [],
           "compositions": compositions or [], "composition_groups": groups or [],
           "questions": [], "tax_profiles": [], "created_at": STAMP, "updated_at": STAMP}
    if can_divide is not None:
        row["can_divide"] = can_divide
    return row


# Lanches
product("x-burguer", 1, "X-Burguer", CAT["lanches"], 2490, position=1, code="101",
        keep_id=uid("66666666", 1), image="burger",
        description="Hambúrguer artesanal, queijo, alface e tomate",
        compositions=recipe("xb", ["Pão", "Hambúrguer", "Queijo", "Alface", "Tomate"]),
        complement_enable=True)
product("x-bacon", 5, "X-Bacon", CAT["lanches"], 2890, position=2, code="102", image="burger",
        description="Hambúrguer, bacon crocante e cheddar",
        compositions=recipe("xbc", ["Pão", "Hambúrguer", "Bacon", "Cheddar"]),
        complement_enable=True)
product("misto", 2, "Misto Quente", CAT["lanches"], 1290, position=3, code="103",
        keep_id=uid("66666666", 2), description="Pão de forma, presunto e queijo")
product("cachorro", 6, "Cachorro-quente", CAT["lanches"], 1590, position=4, code="104",
        image="hotdog", description="Salsicha, purê e batata palha",
        questions=[{"id": "q-molho", "name": "Molho?", "required": True, "position": 0,
                    "is_active": True,
                    "options": [{"id": "q-molho-1", "label": "Com molho", "position": 0,
                                 "is_active": True},
                                {"id": "q-molho-2", "label": "Sem molho", "position": 1,
                                 "is_active": True}]}])
product("pao-queijo", 7, "Pão de Queijo", CAT["lanches"], 890, position=5, code="105",
        image="cheese-bread", description="Porção com 6 unidades")

# Pizzas: three sizes, the medium and large ones halved by the divider
PIZZA_FLAVOURS = [
    ("calabresa", 8, "Pizza Calabresa", ["Mussarela", "Calabresa", "Cebola"], (3490, 4990, 5990)),
    ("mussarela", 9, "Pizza Mussarela", ["Mussarela", "Tomate"], (3290, 4690, 5690)),
    ("frango", 10, "Pizza Frango com Catupiry", ["Frango", "Catupiry", "Milho"],
     (3690, 5290, 6490)),
    ("portuguesa", 11, "Pizza Portuguesa", ["Presunto", "Ovo", "Cebola", "Azeitona"],
     (3690, 5290, 6290)),
]
PIZZA_VARIATIONS = {}
for key, n, name, toppings, (broto, media, grande) in PIZZA_FLAVOURS:
    borda = group(f"grp-borda-{key}", "Borda", 0, 1, False,
                  [("Catupiry", 900, 1), ("Cheddar", 900, 1)])
    vids = {size: uid("67676767", n * 10 + i) for i, size in enumerate(["broto", "media", "grande"])}
    PIZZA_VARIATIONS[key] = vids
    product(f"pizza-{key}", n, name, CAT["pizzas"], None, position=n, code=f"2{n:02d}",
            image="pizza", description=", ".join(toppings), can_divide=True,
            composition_groups=[borda],
            variations=[
                variation(vids["broto"], "broto", broto, compositions=recipe(f"{key}b", toppings)),
                variation(vids["media"], "media", media, can_divide=True,
                          compositions=recipe(f"{key}m", toppings)),
                variation(vids["grande"], "grande", grande, can_divide=True,
                          compositions=recipe(f"{key}g", toppings)),
            ])

# Porções
product("batata", 12, "Batata Frita", CAT["porcoes"], 2290, position=1, code="301", image="fries",
        description="Batata crocante com sal", complement_enable=False)
product("porcao-calabresa", 13, "Porção de Calabresa", CAT["porcoes"], 3490, position=2,
        code="302", image="fries", description="Calabresa acebolada",
        composition_groups=[group("grp-molhos", "Molhos", 1, 2, True,
                                  [("Maionese da casa", 0, 1), ("Barbecue", 300, 1),
                                   ("Mostarda e mel", 300, 1)])])
product("frango-passarinho", 14, "Frango à Passarinho", CAT["porcoes"], 3990, position=3,
        code="303", image="fries", description="Com alho frito", order_types=("table", "command"))

# Bebidas
product("refri", 3, "Refrigerante Lata", CAT["bebidas"], 650, position=1, code="401",
        keep_id=uid("66666666", 3), image="soda", description="350 ml", complement_enable=False)
product("suco", 4, "Suco de Laranja", CAT["bebidas"], None, position=2, code="402",
        keep_id=uid("66666666", 4), image="juice", description="Natural, feito na hora",
        questions=[{"id": "q-acucar", "name": "Açúcar?", "required": True, "position": 0,
                    "is_active": True,
                    "options": [{"id": "q-acucar-1", "label": "Com açúcar", "position": 0,
                                 "is_active": True},
                                {"id": "q-acucar-2", "label": "Sem açúcar", "position": 1,
                                 "is_active": True}]}],
        variations=[variation(uid("67676767", 41), "300", 990),
                    variation(uid("67676767", 42), "500", 1390)])
product("agua", 15, "Água Mineral", CAT["bebidas"], 450, position=3, code="403", image="water",
        description="Sem gás, 500 ml")
product("cerveja", 16, "Cerveja Long Neck", CAT["bebidas"], 1190, position=4, code="404",
        image="beer", description="Servida no salão", order_types=("table", "command"))
product("limonada", 17, "Limonada Suíça", CAT["bebidas"], 1090, position=5, code="405",
        image="juice", description="Limão batido com leite condensado")

# Sobremesas
ACAI = {"300": uid("67676767", 181), "500": uid("67676767", 182)}
product("acai", 18, "Açaí na Tigela", CAT["sobremesas"], None, position=1, code="501",
        image="acai", description="Escolha até três acompanhamentos",
        composition_groups=[group("grp-acomp", "Acompanhamentos", 1, 3, True,
                                  [("Granola", 0, 2), ("Banana", 0, 2), ("Leite em pó", 200, 2),
                                   ("Morango", 300, 2), ("Leite condensado", 200, 2)])],
        variations=[variation(ACAI["300"], "300", 1690), variation(ACAI["500"], "500", 2290)])
product("pudim", 19, "Pudim de Leite", CAT["sobremesas"], 990, position=2, code="502",
        image="pudding", description="Fatia generosa", order_types=("delivery", "takeout", "balcony"))
product("brigadeiro", 20, "Brigadeiro Gourmet", CAT["sobremesas"], 450, position=3, code="503",
        image="pudding")

# Por quilo: priced per kilogram
product("self-service", 21, "Self-service", CAT["quilo"], 6990, position=1, code="601", un="KG",
        image="scale", description="Buffet a quilo")
product("queijo-minas", 22, "Queijo Minas Frescal", CAT["quilo"], 4990, position=2, code="602",
        un="KG", image="cheese")

# ---- Divider: half-and-half pizza ------------------------------------------------

dividers = [base(uid("d1d1d1d1", 1), name="Meio a meio", context="Pizza", icon="pizza",
                 maintain_greater_price=True, can_complement_unit_item=False,
                 items=[{"id": f"di-{size}", "grid_id": GRID_PIZZA, "variation_id": GV[size],
                         "quantity": 2, "grids_combinations": []}
                        for size in ("media", "grande")])]

# ---- Combos ------------------------------------------------------------------------


def slot(slot_id, name, min_value, max_value, options, position, alternative=None):
    row = {"id": slot_id, "name": name, "min_value": min_value, "max_value": max_value,
           "position": position, "is_active": True,
           "options": [{"id": f"{slot_id}-{i}", "product_id": pid, "position": i,
                        "extra_price_cents": extra} for i, (pid, extra) in enumerate(options)]}
    if alternative is not None:
        row["alternative_group"] = alternative
    return row


def combo(n, name, description, price, items, image):
    cid = uid("c2c2c2c2", n)
    return base(cid, slug=name.lower().replace(" ", "-"), name=name, description=description,
                position=n, images=picture(image), store_ids=STORES, availability_ids=[],
                availabilities=[{"id": f"{cid}-{s[-1]}", "store_id": s,
                                 "price_cents": price + (200 if s == SHOPPING else 0),
                                 "saleschannels": ["pdv"], "is_active": True, "order_types": []}
                                for s in STORES],
                items=items)


combos = [
    combo(1, "Combo Lanche", "Lanche, batata e bebida", 3990, [
        slot("slot-lanche", "Lanche", 1, 1, [(P["x-burguer"], 0), (P["x-bacon"], 300)], 0),
        slot("slot-batata", "Acompanhamento", 1, 1, [(P["batata"], 0)], 1),
        # Either a soda or a juice.
        slot("slot-refri", "Refrigerante", 1, 1, [(P["refri"], 0)], 2, alternative=1),
        slot("slot-suco", "Suco", 1, 1, [(uid("67676767", 41), 200)], 3, alternative=1),
    ], "combo-burger"),
    combo(2, "Combo Pizza Família", "Pizza grande e duas bebidas", 7990, [
        slot("slot-pizza", "Pizza grande", 1, 1,
             [(PIZZA_VARIATIONS[k]["grande"], 0 if k in ("calabresa", "mussarela") else 500)
              for k in ("calabresa", "mussarela", "frango", "portuguesa")], 0),
        slot("slot-bebidas", "Bebidas", 2, 2, [(P["refri"], 0), (P["agua"], 0)], 1),
    ], "combo-pizza"),
]

# ---- Campaign: running now, every day ----------------------------------------

campaigns = [base(uid("e1e1e1e1", 1), name="Semana do Burguer", start_at="2024-01-01T03:00:00.000Z",
                  end_at="2099-12-31T23:59:59.000Z",
                  recurrence={"days": [], "tz": "America/Sao_Paulo", "start": "", "end": ""},
                  store_ids=STORES, availability_ids=[],
                  availabilities=[{"id": f"camp-{s[-1]}", "store_id": s, "channels": ["pdv"],
                                   "is_active": True} for s in STORES],
                  discount={"kind": "items", "items": [
                      {"id": "camp-item-1", "kind": "product", "product_id": P["x-burguer"],
                       "discount_bps": 1000},
                      {"id": "camp-item-2", "kind": "product", "product_id": P["pudim"],
                       "discount_bps": 1500}]},
                  is_current=True, stacks_with_payment_discount=True)]

# ---- Freights, with places and zones around the store ---------------------------

STORE_POINT = (-23.5617, -46.6560)  # Av. Paulista, São Paulo
freights = [base(uid("f1f1f1f1", 1), name="Entrega Cantina",
                 standard={"price_cents": 900, "time": {"min": 40, "max": 60}},
                 availability_ids=[], location_ids=[], place_ids=[],
                 availabilities=[{"id": f"fa-{s[-1]}", "store_id": s, "sales_channels": ["pdv"],
                                  "is_active": True} for s in STORES],
                 places=[{"id": "place-bela-vista", "name": "Bela Vista", "price_cents": 500,
                          "time": {"min": 20, "max": 35}},
                         {"id": "place-jardins", "name": "Jardim Paulista", "price_cents": 600,
                          "time": {"min": 25, "max": 40}},
                         {"id": "place-pinheiros", "name": "Pinheiros", "price_cents": 1000,
                          "time": {"min": 35, "max": 55}}],
                 locations=[{"id": "zone-1", "kind": "circle", "price_cents": 400,
                             "time": {"min": 15, "max": 30},
                             "center": {"lat": STORE_POINT[0], "lng": STORE_POINT[1]},
                             "radius_m": 1500},
                            {"id": "zone-2", "kind": "km", "price_cents": 800,
                             "time": {"min": 30, "max": 50}, "radius_m": 5000},
                            {"id": "zone-3", "kind": "polygon", "price_cents": 1200,
                             "time": {"min": 40, "max": 70},
                             "area": {"coordinates": [[[-46.72, -23.60], [-46.72, -23.52],
                                                       [-46.60, -23.52], [-46.60, -23.60],
                                                       [-46.72, -23.60]]]}}]),
            base(uid("f1f1f1f1", 2), name="Motoboy parceiro",
                 standard={"price_cents": 1200, "time": {"min": 30, "max": 50}},
                 availability_ids=[], location_ids=[], place_ids=[],
                 availabilities=[{"id": "fb-2", "store_id": CENTRO, "sales_channels": ["pdv"],
                                  "is_active": True}],
                 places=[], locations=[]),
            # Priced by zones only, so the server's road quote prices it too.
            base(uid("f1f1f1f1", 3), name="Entrega por distância",
                 standard={"price_cents": 1500, "time": {"min": 45, "max": 70}},
                 availability_ids=[], location_ids=[], place_ids=[],
                 availabilities=[{"id": "fc-2", "store_id": CENTRO, "sales_channels": ["pdv"],
                                  "is_active": True}],
                 places=[],
                 locations=[{"id": "zone-d1", "kind": "km", "price_cents": 700,
                             "time": {"min": 25, "max": 40}, "radius_m": 3000},
                            {"id": "zone-d2", "kind": "polygon", "price_cents": 1100,
                             "time": {"min": 35, "max": 55},
                             "area": {"coordinates": [[[-46.70, -23.59], [-46.70, -23.53],
                                                       [-46.62, -23.53], [-46.62, -23.59],
                                                       [-46.70, -23.59]]]}}])]

# ---- Payment methods -------------------------------------------------------------


def payment(n, name, kind, fee=None, discount=None, invoice=False):
    pid = uid("88888888", n)
    availabilities = []
    for s in STORES:
        row = {"id": f"{pid}-{s[-1]}", "store_id": s, "sales_channels": ["pdv"], "methods": [],
               "is_active": True, "online": False}
        if fee:
            row["fee"] = fee
        if discount:
            row["discount"] = discount
        availabilities.append(row)
    return base(pid, name=name, kind=kind, issue_invoice=invoice, store_ids=STORES,
                availability_ids=[a["id"] for a in availabilities], availabilities=availabilities)


payments = [
    payment(1, "Dinheiro", "money"),
    payment(2, "Cartão de Crédito", "credit_card", fee={"amount_cents": 0, "percent_bps": 299},
            invoice=True),
    payment(3, "Cartão de Débito", "debit_card", fee={"amount_cents": 0, "percent_bps": 149},
            invoice=True),
    payment(4, "Pix", "pix", discount={"percent_bps": 500}),
    payment(5, "Vale Refeição", "meal_voucher", fee={"amount_cents": 50, "percent_bps": 0}),
]

# ---- Tables, couriers, customers ------------------------------------------------------

tables = [base(uid("77777777", n), store_id=CENTRO, number=n) for n in range(1, 13)]
tables += [base(uid("77777778", n), store_id=SHOPPING, number=n) for n in range(1, 7)]

# The courier service's demo board (demo/courier_service.json) knows these
# couriers by their ids and account ids.
couriers = [
    base(f"44444444-4444-4444-8444-4444444444{n:02d}", store_id=CENTRO, name=name,
         phone=f"119888877{n:02d}", payout_percent_bps=1000,
         account_id=f"courier-account-{n:02d}")
    for n, name in ((1, "Paulo Souza"), (2, "Marina Lopes"), (3, "Tiago Reis"))
]


def address(aid, name, street, number, neighborhood, place, lat, lng, reference=None):
    row = {"id": aid, "name": name, "zipcode": "01310-100", "street": street, "number": number,
           "city": "São Paulo", "state": "SP", "place_id": place, "neighborhood": neighborhood,
           "location": {"type": "Point", "coordinates": [lng, lat]}}
    if reference:
        row["reference"] = reference
    return row


customers = [
    base(uid("cccccccc", 1), store_id=CENTRO, sales_channel="pdv", name="Ana Beatriz Souza",
         phone="11987654321", addresses=[
             address(uid("cdcdcdcd", 1), "Casa", "Rua Treze de Maio", "840", "Bela Vista",
                     "place-bela-vista", -23.5613, -46.6475, "Portão azul")]),
    base(uid("cccccccc", 2), store_id=CENTRO, sales_channel="pdv", name="Carlos Eduardo Lima",
         phone="11976543210", addresses=[
             address(uid("cdcdcdcd", 2), "Trabalho", "Alameda Santos", "1200", "Jardim Paulista",
                     "place-jardins", -23.5660, -46.6540)]),
    base(uid("cccccccc", 3), store_id=CENTRO, sales_channel="pdv", name="Joana Martins",
         phone="11955554444", addresses=[]),
]

# ---- The two stores ---------------------------------------------------------------
# Both number their orders from the server's sequence ("next-control"), so a
# sale made in the demo continues the day's numbers (#14 after the thirteen
# orders below); offline the terminal still mints a provisional number.


def store(store_id, name, whatsapp, slug, table, command, street_address):
    return {
        "id": store_id, "tenant_id": TENANT, "name": name, "whatsapp": whatsapp,
        "digital_menu_enabled": False, "tz": "America/Sao_Paulo", "slug": slug,
        "palette": "orange", "color_scheme": "light",
        "config": {
            "table": table, "command": {"enable": command},
            "tracker": {"store": False, "site": False},
            "delivery": {"status": "opened", "status_mode": "manual"},
            "balcony": {"status": "opened", "status_mode": "manual", "min_time": 10,
                        "max_time": 30},
            "cashier": {"enabled": True},
            "order_sequence": {"enable": True, "start": 1},
        },
        "delivery_opening_hours": [], "balcony_opening_hours": [], "is_active": True,
        "created_at": STAMP, "updated_at": STAMP, "address": street_address,
    }


stores = [
    store(CENTRO, "Cantina Centro", "11999990000", "cantina-centro",
          {"enable": True, "enable_name": True, "enable_command": False,
           "service_charge_enable": True, "service_charge_fee_bps": 1000}, True,
          {"street": "Avenida Paulista", "number": "1000", "city": "São Paulo",
           "city_code": 3550308, "state": "SP", "zipcode": "01310-100",
           "neighborhood": "Bela Vista", "complement": "Loja 3",
           "location": {"lat": -23.5617, "lng": -46.656}, "is_public": True}),
    store(SHOPPING, "Cantina Shopping", "11999990001", "cantina-shopping",
          {"enable": True, "enable_name": False, "enable_command": False,
           "service_charge_enable": True, "service_charge_fee_bps": 1000}, False,
          {"street": "Rua Vergueiro", "number": "2500", "city": "São Paulo",
           "city_code": 3550308, "state": "SP", "zipcode": "04101-000",
           "neighborhood": "Vila Mariana", "location": {"lat": -23.588, "lng": -46.636},
           "is_public": True}),
]

# ---- A day of orders at Cantina Centro ---------------------------------------------
# Times are written against DAY_ANCHOR, which stands for the moment the
# stand-in server starts: it moves every "..._at" time by the same amount
# (demo_day_orders.h), so the board opens on a day already under way.

from datetime import datetime, timedelta, timezone

DAY_ANCHOR = datetime(2000, 1, 1, 12, 0, 0, tzinfo=timezone.utc)
OPERATOR = {"user_id": "55555555-5555-4555-8555-555555555501", "user_name": "Operador Demo"}
MENU = {  # key: (product id, name, price in cents, unit)
    "x-burguer": (P["x-burguer"], "X-Burguer", 2490, "UN"),
    "x-bacon": (P["x-bacon"], "X-Bacon", 2890, "UN"),
    "misto": (P["misto"], "Misto Quente", 1290, "UN"),
    "batata": (P["batata"], "Batata Frita", 2290, "UN"),
    "refri": (P["refri"], "Refrigerante Lata", 650, "UN"),
    "agua": (P["agua"], "Água Mineral", 450, "UN"),
    "limonada": (P["limonada"], "Limonada Suíça", 1090, "UN"),
    "pudim": (P["pudim"], "Pudim de Leite", 990, "UN"),
    "pao-queijo": (P["pao-queijo"], "Pão de Queijo", 890, "UN"),
    "self-service": (P["self-service"], "Self-service", 6990, "KG"),
}
PAY = {kind: (p["id"], p["name"]) for p in payments for kind in [p["kind"]]}


def ago(minutes):
    return (DAY_ANCHOR - timedelta(minutes=minutes)).strftime("%Y-%m-%dT%H:%M:%S.000Z")


def day_order(n, control, status, kind, minutes, lines, *, path=None, customer=None,
              delivery=None, table=None, pay=None, channel="pdv", observation=None):
    """One order placed `minutes` before the anchor; `path` lists the earlier
    statuses with how many minutes after placing each was reached."""
    placed = ago(minutes)
    items = []
    for i, (key, quantity) in enumerate(lines, start=1):
        pid, name, price, un = MENU[key]
        total = price * quantity // (1000 if un == "KG" else 1)
        items.append({"id": uid("0d0d0d0d", n * 10 + i),
                      "product": {"product_id": pid, "name": name, "price_cents": price, "un": un},
                      "quantity": quantity, "sub_total_cents": total,
                      "total_price_cents": total, "created_at": placed, "updated_at": placed})
    subtotal = sum(item["total_price_cents"] for item in items)
    history = [dict({"status": "open", "created_at": placed}, **OPERATOR)]
    last = minutes
    for step, after in (path or []):
        last = minutes - after
        history.append(dict({"status": step, "created_at": ago(last)}, **OPERATOR))
    if history[-1]["status"] != status:
        last = max(last - 2, 1)
        history.append(dict({"status": status, "created_at": ago(last)}, **OPERATOR))
    order = {"id": uid("0e0e0e0e", n), "tenant_id": TENANT, "store_id": CENTRO,
             "saleschannel": channel, "type": kind, "control": str(control),
             "status_current": status, "status_history": history, "items": items}
    total = subtotal
    if customer:
        cid, name, phone = customer
        order["customer"] = {"customer_id": cid, "name": name, "phone": phone}
    if delivery:
        address_row, freight_cents, courier = delivery
        order["shipping_address"] = {k: address_row[k] for k in (
            "name", "street", "number", "neighborhood", "city", "state", "location")}
        order["shipping_address"]["customer_address_id"] = address_row["id"]
        order["freight"] = {"freight_id": freights[0]["id"], "name": freights[0]["name"],
                            "price_cents": freight_cents, "time_min": 40, "time_max": 60}
        total += freight_cents
        if courier:
            order["courier"] = {"courier_id": courier["id"], "name": courier["name"],
                                "payout_percent_bps": courier["payout_percent_bps"]}
    if table:
        order["table"] = {"store_table_id": tables[table - 1]["id"], "table_number": table}
    if kind == "balcony":
        order["balcony"] = {}
    if observation:
        order["observation"] = observation
    if pay:
        pid, name = PAY[pay]
        paid = -(-total // 1000) * 1000 if pay == "money" else total
        order["payments"] = [{"id": uid("0f0f0f0f", n), "payment_id": pid, "type": pay,
                              "payment_name": name, "amount_request_cents": total,
                              "amount_paid_cents": paid}]
    else:
        order["payments"] = []
    order["sub_total_cents"] = subtotal
    order["total_price_cents"] = total
    order["created_at"] = placed
    order["updated_at"] = ago(last)
    return order


ANA = (customers[0]["id"], customers[0]["name"], customers[0]["phone"])
CARLOS = (customers[1]["id"], customers[1]["name"], customers[1]["phone"])
JOANA = (customers[2]["id"], customers[2]["name"], customers[2]["phone"])
HOME_ANA = customers[0]["addresses"][0]
WORK_CARLOS = customers[1]["addresses"][0]
PAULO, MARINA = couriers[0], couriers[1]
COOK = [("pending", 1), ("processing", 3)]
READY = COOK + [("ready", 14)]
OUT_FOR_DELIVERY = READY + [("delivery", 20)]
DONE = READY + [("finished", 25)]

day_orders = [
    day_order(1, 1, "finished", "balcony", 230, [("x-burguer", 1), ("refri", 1)], path=DONE,
              pay="money"),
    day_order(2, 2, "finished", "table", 205, [("self-service", 600), ("agua", 1)], path=DONE,
              table=3, pay="debit_card"),
    day_order(3, 3, "finished", "delivery", 180, [("x-bacon", 2), ("batata", 1)],
              path=OUT_FOR_DELIVERY + [("finished", 48)], customer=CARLOS,
              delivery=(WORK_CARLOS, 900, MARINA), pay="credit_card"),
    day_order(4, 4, "canceled", "balcony", 150, [("misto", 1)], path=[("pending", 1)],
              observation="Cliente desistiu"),
    day_order(5, 5, "finished", "takeout", 120, [("pao-queijo", 2), ("limonada", 1)], path=DONE,
              customer=JOANA, pay="pix"),
    day_order(6, 6, "delivery", "delivery", 62, [("x-burguer", 2), ("refri", 2)],
              path=OUT_FOR_DELIVERY, customer=ANA, delivery=(HOME_ANA, 900, PAULO), pay="money"),
    day_order(7, 7, "ready", "delivery", 41, [("batata", 1), ("x-bacon", 1)], path=READY,
              customer=CARLOS, delivery=(WORK_CARLOS, 900, None), pay="pix"),
    day_order(8, 8, "ready", "takeout", 33, [("misto", 2), ("agua", 2)], path=READY,
              customer=JOANA, pay="money"),
    day_order(9, 9, "processing", "delivery", 24, [("x-burguer", 1), ("pudim", 1)], path=COOK,
              customer=ANA, delivery=(HOME_ANA, 900, None), pay="credit_card",
              observation="Sem cebola no lanche"),
    day_order(10, 10, "processing", "table", 18, [("self-service", 500), ("limonada", 1)],
              path=COOK, table=5),
    day_order(11, 11, "pending", "balcony", 9, [("x-bacon", 1), ("refri", 1)],
              path=[("pending", 1)], pay="debit_card"),
    day_order(12, 12, "open", "balcony", 4, [("pao-queijo", 1), ("agua", 1)]),
    day_order(13, 13, "open", "table", 2, [("x-burguer", 2), ("batata", 1), ("refri", 2)],
              table=8),
    # An iFood delivery the marketplace's courier brought an hour ago; the
    # customer has since opened a dispute over two damaged items with photos,
    # still open when the day starts (the stand-in serves the photos,
    # demo/images/evidence-*.png).
    day_order(14, 14, "finished", "delivery", 95, [("x-bacon", 1), ("batata", 1), ("refri", 1)],
              path=OUT_FOR_DELIVERY + [("finished", 55)], customer=ANA,
              delivery=(HOME_ANA, 700, None), pay="credit_card", channel="ifood"),
]

IFOOD_CODES = {"x-bacon": "IF-XBACON", "batata": "IF-BATATA", "refri": "IF-REFRI"}
ifood_order = day_orders[-1]
for item in ifood_order["items"]:
    key = next(k for k, v in MENU.items() if v[0] == item["product"]["product_id"])
    item["product"]["external_code"] = IFOOD_CODES[key]
# The deadline lies ahead of the day's "now": the stand-in keeps that
# distance whatever hour it starts (demo_day_orders.h).
DISPUTE_DEADLINE = (DAY_ANCHOR + timedelta(hours=3)).strftime("%Y-%m-%dT%H:%M:%S.000Z")
ifood_order["ifood"] = {
    "timing": "IMMEDIATE",
    "delivery": {"localizer": "3418 7702", "pickup_code": "5127", "delivered_by": "IFOOD"},
    "handshake": {
        "dispute_id": "disp-demo-14", "type": "AFTER_DELIVERY_PARTIALLY",
        "message": "O lanche chegou amassado e a batata veio virada na embalagem.",
        "expires_at": DISPUTE_DEADLINE,
        "alternatives": [{"alternative_id": "alt-demo-14", "type": "REFUND",
                          "max_amount_cents": MENU["x-bacon"][2] + MENU["batata"][2]}],
        "evidences": [
            {"id": "ev-demo-14-1", "url": "https://evidencias.ifood.example/disp-demo-14/"
                                          "evidence-burger.png", "content_type": "image/png"},
            {"id": "ev-demo-14-2", "url": "https://evidencias.ifood.example/disp-demo-14/"
                                          "evidence-fries.png", "content_type": "image/png"},
        ],
        "items": [
            {"unique_id": IFOOD_CODES["x-bacon"], "quantity": 1,
             "amount_cents": MENU["x-bacon"][2], "reason": "ITEM_IN_BAD_CONDITION"},
            {"unique_id": IFOOD_CODES["batata"], "quantity": 1,
             "amount_cents": MENU["batata"][2], "reason": "ITEM_IN_BAD_CONDITION"},
        ],
    },
}

# ---- The WhatsApp inbox (whatsapp-inbox.json) --------------------------------------
# One number per store and four conversations. The terminal names a
# conversation's customer after its own record with that phone number, so a
# conversation with a demo customer carries the customer's name and number;
# the others are people the store has not registered. The customer card's
# history is worked out by the server from the orders it holds.

INSTANCES = [
    {"instance": "cantina-centro", "name": "Cantina Centro", "store_ids": [CENTRO],
     "is_active": True, "chatbot_id": "bot-centro", "connected": True,
     "store_address": "5511999990000"},
    {"instance": "cantina-shopping", "name": "Cantina Shopping", "store_ids": [SHOPPING],
     "is_active": True, "chatbot_id": "bot-shopping", "connected": True,
     "store_address": "5511999990001"},
]


def conversation(conversation_id, instance, name, phone, state, unread, state_reason=None):
    """`phone` as the customer's record writes it (without the country code)."""
    number = "55" + phone
    row = {"id": conversation_id, "channel": "whatsapp", "provider": "standin",
           "instance_name": instance["instance"], "store_address": instance["store_address"],
           "chat_id": f"{number}@s.whatsapp.net", "store_id": instance["store_ids"][0],
           "display_name": name, "customer_phone": number, "state": state}
    if state_reason:
        row["state_reason"] = state_reason
    row.update({"bot_stopped": False, "unread_count": unread, "customer_avatar_url": None})
    return row


def message(conversation_id, direction, author, kind, minutes_ago, text=None, **fields):
    row = {"conversation_id": conversation_id, "direction": direction, "author": author,
           "kind": kind}
    if text is not None:
        row["text"] = text
    row.update(fields)
    row["status"] = "received" if direction == "in" else "sent"
    row["minutes_ago"] = minutes_ago
    return row


ANA_FIRST_NAME = ANA[1].split()[0]
conversations = [
    # The conversation ids are the keys the tests open them by.
    conversation("conv-demo-maria", INSTANCES[0], ANA[1], ANA[2], "waiting", 2,
                 state_reason="human_requested"),
    conversation("conv-demo-joao", INSTANCES[0], "João Pereira", "21976543210", "bot", 0),
    conversation("conv-demo-ana", INSTANCES[0], "Ana Lima", "11965432109", "human", 1),
    conversation("conv-demo-carlos", INSTANCES[1], "Carlos Mendes", "11954321098", "closed", 0),
]
messages = [
    message("conv-demo-maria", "in", "customer", "text", 14,
            "Oi, boa tarde! Vocês entregam no *Jardim Paulista*?"),
    message("conv-demo-maria", "out", "bot", "text", 13,
            f"Olá, {ANA_FIRST_NAME}! Entregamos sim. Veja o cardápio em "
            "https://cantina.example.com/cardapio."),
    message("conv-demo-maria", "in", "customer", "text", 3,
            "Quero falar com uma pessoa, por favor."),
    message("conv-demo-maria", "in", "customer", "text", 2,
            "> Entregamos sim\nQual é a _taxa de entrega_?"),

    message("conv-demo-joao", "in", "customer", "text", 40, "Qual o horário de funcionamento?"),
    message("conv-demo-joao", "out", "bot", "text", 39,
            "Abrimos de terça a domingo, das 11h às 23h."),

    message("conv-demo-ana", "in", "customer", "text", 95,
            "Pedi uma lasanha ontem, chegou assim:"),
    dict({"id": "msg-demo-ana-photo"}, **message(
        "conv-demo-ana", "in", "customer", "image", 94, "Foto do pedido",
        media={"provider_ref": "photo-1", "mime": "image/png", "filename": "pedido.png"})),
    message("conv-demo-ana", "out", "operator", "text", 90,
            "Sinto muito, Ana! Vamos enviar outra ~sem custo~ *sem custo nenhum*.",
            operator_user_id="44444444-4444-4444-8444-444444444444"),
    message("conv-demo-ana", "in", "customer", "location", 88,
            media={"latitude": -23.5614, "longitude": -46.6559, "name": "Casa",
                   "address": "Av. Paulista, 1000"}),
    message("conv-demo-ana", "in", "customer", "contact", 87,
            media={"display_name": "Pedro Lima",
                   "vcard": "BEGIN:VCARD\nVERSION:3.0\nFN:Pedro Lima\n"
                            "item1.TEL;type=CELL:+55 11 91234-5678\nEND:VCARD"}),

    message("conv-demo-carlos", "in", "customer", "text", 300, "Obrigado, chegou tudo certo!"),
    message("conv-demo-carlos", "out", "operator", "text", 298,
            "Nós que agradecemos. Bom apetite!"),
]
# A 64×48 picture for the photo message.
PHOTO_PNG = ("iVBORw0KGgoAAAANSUhEUgAAAEAAAAAwCAIAAAAuKetIAAAAZUlEQVR4nO3PQQ0AIBDAsBOAQPw/UYEIHg3J"
             "kgno5uz1dcMFDWhBA1rQgBY0oAUNaEEDWtCAFjSgBQ1oQQNa0IAWNKAFDWhBA1rQgBY0oAUNaEEDWtCA"
             "FjSgBQ1oQQNa0IAWPHYB5u6o4oMASZsAAAAASUVORK5CYII=")
inbox = {
    "instances": INSTANCES,
    "conversations": conversations,
    "messages": messages,
    "ignored_numbers": [{"id": "ign-demo-1", "phone": "5511900000000", "label": "Fornecedor",
                         "created_at": "2026-01-05T12:00:00.000Z"}],
    "media": [{"message_id": "msg-demo-ana-photo", "mime": "image/png", "base64": PHOTO_PNG}],
}

FILES = {
    "stores": stores, "categories": categories, "grids": grids, "ingredients": ingredients,
    "complements": complements, "dividers": dividers, "combos": combos, "products": products,
    "campaigns": campaigns, "freights": freights, "payments": payments, "tables": tables,
    "couriers": couriers, "customers": customers, "demo-day-orders": day_orders,
}

for name, records in FILES.items():
    with open(os.path.join(OUT, f"{name}.json"), "w", encoding="utf-8") as out:
        out.write("[\n")
        out.write(",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in records))
        out.write("\n]\n")
    print(f"{name}: {len(records)}")

with open(os.path.join(OUT, "whatsapp-inbox.json"), "w", encoding="utf-8") as out:
    out.write("{\n")
    out.write(",\n".join(
        f'  "{key}": [\n' + ",\n".join("    " + json.dumps(r, ensure_ascii=False) for r in rows)
        + "\n  ]" for key, rows in inbox.items()))
    out.write("\n}\n")
print(f"whatsapp-inbox: {len(conversations)} conversations, {len(messages)} messages")
