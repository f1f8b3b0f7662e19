-- Kits and the tint-dispensing service: the position of a component in its kit (TT_KIT.SEQUEN)
-- and the address of the dispensing web service in the integration settings row GX_CFG.

ALTER TABLE TT_KIT ADD COLUMN IF NOT EXISTS SEQUEN NUMERIC(4); -- position of the component in the kit
COMMENT ON COLUMN TT_KIT.SEQUEN IS 'Sequência do componente no kit';

ALTER TABLE GX_CFG ADD COLUMN IF NOT EXISTS GX_CFGVANTISWEBHOST VARCHAR(100);    -- host of the dispensing service
ALTER TABLE GX_CFG ADD COLUMN IF NOT EXISTS GX_CFGVANTISWEBPORT NUMERIC(5);      -- its TCP port (below 1: none)
ALTER TABLE GX_CFG ADD COLUMN IF NOT EXISTS GX_CFGVANTISWEBBASEURL VARCHAR(200); -- path prefix of its pages
COMMENT ON COLUMN GX_CFG.GX_CFGVANTISWEBHOST IS 'Endereço do Norvel Vantis Web';
COMMENT ON COLUMN GX_CFG.GX_CFGVANTISWEBPORT IS 'Porta do Norvel Vantis Web';
COMMENT ON COLUMN GX_CFG.GX_CFGVANTISWEBBASEURL IS 'Caminho base do Norvel Vantis Web';
